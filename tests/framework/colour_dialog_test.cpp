/*
 * Runs a colour dialog on a palette record and checks the bytes that come back, the drawn samples
 * and the focus kept between openings. A test queues its keys, then runs the dialog with the
 * record, or hands the record over with setData() when it only looks at views. Choosing a group
 * fills the item list, the item picks the palette entry, and the selectors change that entry's two
 * colours.
 */
#include "framework/colour_dialog.hpp"

#include <gtest/gtest.h>

#include "framework/colour_selectors.hpp"
#include "framework/dialog_fixture.hpp"
#include "platform/keys.hpp"

namespace pelto {

namespace {

constexpr uint16_t cmdPresetA = 1016;
constexpr uint16_t cmdPresetB = 1017;
constexpr ColourPresetButton presets[2] = {{"~T~erMail", cmdPresetA}, {"X~P~oint", cmdPresetB}};

std::vector<ColourGroup> sampleGroups() {
    // The numbers are palette entries, counted from 1. Entry 5 belongs to no item.
    return {{"Desktop", {{"Farbe", 1}}},
            {"Menus", {{"Normal", 2}, {"Gesperrt", 3}, {"Abk\x81rzung", 4}}},
            {"Editor ", {{"Quote-Text", 6}}}};
}

// A palette record of six entries: 1E 70 78 74 17 07.
struct PaletteRecord {
    // The first byte is the number of entries, so entry i is simply byte i.
    unsigned char bytes[256] = {6, 0x1E, 0x70, 0x78, 0x74, 0x17, 0x07};
    uint8_t entry(int i) const { return bytes[i]; }
};

// Loads a second palette on its preset button, as the program does.
class PresetColourDialog : public ColourDialog {
  public:
    using ColourDialog::ColourDialog;
    void handleEvent(Event& event) override {
        if (event.what == evCommand && event.message.command == cmdPresetB) {
            setPalette(std::string("\x01\x02\x03\x04\x05\x06", 6));
            clearEvent(event);
        }
        // Also reached after a preset was loaded; the event is cleared by then.
        ColourDialog::handleEvent(event);
    }
};

struct ColourDialogFixture : test::DialogFixture {
    std::unique_ptr<ColourDialog> dialog(ScreenKind kind = ScreenKind::colour) {
        return std::make_unique<PresetColourDialog>(sampleGroups(), kind, presets);
    }
};

}  // namespace

TEST_F(ColourDialogFixture, ChoosingGroupAndItemShowsTheEntryAndColoursChangeIt) {
    auto d = dialog();
    PaletteRecord data;
    keys({kb::down});                              // group "Menus": item "Normal", entry 2 = 70
    keys({kb::tab, kb::down});                     // item "Gesperrt", entry 3 = 78
    // The foreground colours stand four to a row, so Right adds 1 and Down adds 4.
    keys({kb::tab, kb::right, kb::down});          // foreground 8 → 9 → 13
    keys({kb::tab, kb::left});                     // background 7 → 6
    // Two steps back lead from the background over the foreground to the item list. Leaving the
    // item must not lose its new colours.
    keys({kb::shiftTab, kb::shiftTab, kb::down});  // item "Abkürzung", entry 4 = 74
    keys({kb::enter});
    EXPECT_EQ(run(*d, &data), cmdOK);
    EXPECT_EQ(data.bytes[0], 6);
    // Background 6 in the high half and foreground 13 in the low half: 6 * 16 + 13 = 0x6D.
    EXPECT_EQ(data.entry(3), 0x6D);
    EXPECT_EQ(data.entry(4), 0x74);
    for (int i : {1, 2, 5, 6}) EXPECT_EQ(data.entry(i), PaletteRecord().entry(i)) << i;
    EXPECT_EQ(d->itemList->range, 3);
    EXPECT_EQ(d->currentIndex(), 4);
    EXPECT_EQ(d->display->attribute(), 0x74);
    EXPECT_EQ(d->foreground->colour(), 4);
    EXPECT_EQ(d->background->colour(), 7);
}

TEST_F(ColourDialogFixture, SampleAndSelectorsAreDrawnInTheEntrysColours) {
    auto* d = show(dialog());
    PaletteRecord data;
    d->setData(&data);
    app.redrawAll();
    test::pump(app, terminal);
    Point o = d->origin;
    o.y += 1;  // the desktop starts on row 1
    EXPECT_EQ(screen(o.x + 44, o.y + 12, 7), "Text Te");
    EXPECT_EQ(attr(o.x + 44, o.y + 12), 0x1E);
    // Foreground 14 is third in the fourth row, marked in its middle cell.
    EXPECT_EQ(terminal.cell(o.x + 45 + 6 + 1, o.y + 3 + 3).ch, 0x08);
    // 14 is 3 * 4 + 2: row offset 3, and column offset 2 * 3 cells plus 1 for the middle.
    EXPECT_EQ(attr(o.x + 45 + 6 + 1, o.y + 3 + 3), 14);
    EXPECT_EQ(terminal.cell(o.x + 45, o.y + 3).ch, 0xDB);
    EXPECT_EQ(attr(o.x + 45, o.y + 3), 0);
    EXPECT_EQ(screen(o.x + 26, o.y, 8), " Farben ");
}

TEST_F(ColourDialogFixture, PresetThenChangeKeepsBothAndCancelKeepsTheRecord) {
    auto d = dialog();
    PaletteRecord data;
    keys({kb::altCodeOf('P')});           // preset: entries 1…6 = 01…06
    keys({kb::tab, kb::tab, kb::right});  // entry 1 foreground 1 → 2
    keys({kb::enter});
    EXPECT_EQ(run(*d, &data), cmdOK);
    EXPECT_EQ(data.entry(1), 0x02);
    // The other entries show that changing one colour kept the rest of the preset.
    for (int i = 2; i <= 6; ++i) EXPECT_EQ(data.entry(i), i);

    d = dialog();
    PaletteRecord untouched;
    // The preset changes only the dialog's own palette; Esc leaves without writing it to the
    // record.
    keys({kb::altCodeOf('P'), kb::esc});
    EXPECT_EQ(run(*d, &untouched), cmdCancel);
    EXPECT_EQ(untouched.entry(1), 0x1E);
}

TEST_F(ColourDialogFixture, MonochromeScreensChooseAttributes) {
    auto d = dialog(ScreenKind::monochrome);
    EXPECT_FALSE(d->foreground->getState(sfVisible));
    EXPECT_FALSE(d->background->getState(sfVisible));
    EXPECT_TRUE(d->mono->getState(sfVisible));
    PaletteRecord data;
    keys({kb::tab, kb::tab, kb::down, kb::down, kb::enter});  // entry 1: Normal → Underline
    EXPECT_EQ(run(*d, &data), cmdOK);
    EXPECT_EQ(data.entry(1), 0x01);

    d = dialog(ScreenKind::colour);
    EXPECT_FALSE(d->mono->getState(sfVisible));
}

TEST_F(ColourDialogFixture, NextOpeningFocusesTheLastGroupAndItem) {
    // Declared outside the block because it has to outlive the first dialog and serve the second.
    ColourFocusMemory memory;
    {
        auto d =
            std::make_unique<ColourDialog>(sampleGroups(), ScreenKind::colour, presets, &memory);
        PaletteRecord data;
        // Leaves with Esc: the focus is remembered even when the colours are dropped.
        keys({kb::down, kb::tab, kb::down, kb::down, kb::esc});
        run(*d, &data);
    }
    auto d = std::make_unique<ColourDialog>(sampleGroups(), ScreenKind::colour, presets, &memory);
    PaletteRecord data;
    d->setData(&data);
    // Both indices count from 0: group 1 is "Menus", and its item 2 is entry 4.
    EXPECT_EQ(d->groupList->focused, 1);
    EXPECT_EQ(d->itemList->focused, 2);
    EXPECT_EQ(d->currentIndex(), 4);
    EXPECT_EQ(d->display->attribute(), 0x74);
    EXPECT_EQ(dialog()->currentIndex(), 1);  // without the memory: the first item
}

}  // namespace pelto
