/*
 * Checks the colour dialog from two sides: the list of groups and elements it offers, and what a
 * scripted run of it does to a palette. Element numbers count from 1, so entry n is the byte at
 * index n - 1 of the palette string. The editing tests feed keys to editPalette and compare the
 * resulting string with a preset or with the palette they started from.
 */
#include "colours/palette_dialog.hpp"

#include <gtest/gtest.h>

#include "colours/palette_presets.hpp"
#include "framework/colour_selectors.hpp"
#include "framework/desktop.hpp"
#include "platform/cp437.hpp"
#include "platform/keys.hpp"
#include "support/test_app.hpp"

namespace pelto {
namespace {

struct ExpectedGroup {
    // Compared without conversion, which works because the group names are plain ASCII; the
    // trailing blanks of "Editor " and "Hilfe " count.
    const char* name;
    std::vector<std::pair<const char*, int>> items;  // UTF-8 name, palette entry
};

TEST(ColourGroups, FiveGroupsHoldEveryElementWithItsEntry) {
    // Groups and items are compared by position, so their order matters as well. The numbers are
    // not continuous: the dialog group goes from 35 to 37, and the editor group takes 128, 129 and
    // 138 after 14.
    const ExpectedGroup expected[] = {
        {"Desktop", {{"Farbe", 1}}},
        {"Menus",
         {{"Normal", 2},
          {"Gesperrt", 3},
          {"Abkürzung", 4},
          {"Gewählt", 5},
          {"Gewählt/Gesperrt", 6},
          {"Gewählte Abkürzung", 7}}},
        {"Dialoge",
         {{"Rahmen", 33},
          {"Symbol Rahmen", 34},
          {"Bildlaufleiste", 35},
          {"Statischer Text", 37},
          {"Normales Label", 38},
          {"Gewähltes Label", 39},
          {"Label Abkürzung", 40},
          {"Normaler Schalter", 41},
          {"Standart-Schalter", 42},
          {"Gewählter Schalter", 43},
          {"Gesperrter Schalter", 44},
          {"Abkürzung Schalter", 45},
          {"Schalter Schatten", 46},
          {"Normaler Cluster", 47},
          {"Gewählter Cluster", 48},
          {"Abkürzung Cluster", 49},
          {"Normale Eingabe", 50},
          {"Gewählte Eingabe", 51},
          {"Eingabe-Pfeil", 52},
          {"History-Schalter", 53},
          {"History Seiten", 54},
          {"History Balken", 55},
          {"Hist. Balken-Symb.", 56},
          {"Normale Liste", 57},
          {"Fokussierte Liste", 58},
          {"Gewählte Liste", 59},
          {"Listen-Teiler", 60},
          {"Info-Feld", 61}}},
        {"Editor ",
         {{"Rahmen passiv", 8},
          {"Rahmen aktiv", 9},
          {"Rahmen Symbole", 10},
          {"Bildlaufleiste", 11},
          {"Leiste-Symbol", 12},
          {"Normaler Text", 13},
          {"Norm. Text gewählt", 14},
          {"Quote-Text", 128},
          {"Header", 129},
          {"Unbekanntes Wort", 138}}},
        {"Hilfe ",
         {{"Rahmen passiv", 130},
          {"Rahmen aktiv", 131},
          {"Rahmen Symbole", 132},
          {"Bildlaufleiste", 133},
          {"Leiste-Symbol", 134},
          {"Normaler Text", 135},
          {"Norm. Text gewählt", 136}}},
    };
    const std::vector<ColourGroup> groups = colourGroups();
    // Stops the test on a mismatch, since the loop would otherwise index past the end of the
    // shorter list; the same holds for the items below.
    ASSERT_EQ(groups.size(), std::size(expected));
    for (size_t g = 0; g < groups.size(); ++g) {
        EXPECT_EQ(groups[g].name, expected[g].name);
        ASSERT_EQ(groups[g].items.size(), expected[g].items.size()) << expected[g].name;
        for (size_t i = 0; i < groups[g].items.size(); ++i) {
            // The program's names are in code page 437, where the ä of "Gewählt" is one byte,
            // against two in this UTF-8 source.
            EXPECT_EQ(groups[g].items[i].name, cp437::fromUtf8(expected[g].items[i].first));
            EXPECT_EQ(groups[g].items[i].index, expected[g].items[i].second);
        }
    }
}

// The colour dialog of the program on a terminal of the given kind.
struct PaletteEditing : ::testing::Test {
    // Runs the dialog once and returns how it was closed. The keys are queued beforehand, so the
    // list has to end with one that closes the dialog, Enter or Esc. Terminal, application and
    // focus memory are new on each call, so no focus carries over from an earlier run.
    std::string edit(ScreenKind kind, std::string& palette, std::initializer_list<uint16_t> keys) {
        test::ScriptedTerminal terminal(80, 25, kind);
        Application app(terminal);
        for (uint16_t k : keys) terminal.pushKey(k);
        ColourFocusMemory memory;
        return editPalette(app, palette, memory) ? "OK" : "Abbruch";
    }
    // Returns a copy of its own, which a test may alter to build its expected palette.
    std::string preset(ColourPreset p, ScreenKind kind) {
        return std::string(presetPalette(p, kind));
    }
};

TEST_F(PaletteEditing, PresetsLoadTheRowOfTheScreenKindAndCancelDropsThem) {
    struct Case {
        ScreenKind kind;
        uint16_t button;
        ColourPreset loaded;
    };
    const Case cases[] = {
        {ScreenKind::colour, kb::altP, ColourPreset::xPoint},
        {ScreenKind::colour, kb::altT, ColourPreset::terMail},
        {ScreenKind::monochrome, kb::altP, ColourPreset::xPoint},
        {ScreenKind::monochrome, kb::altT, ColourPreset::terMail},
    };
    for (const Case& c : cases) {
        // A filler of 137 bytes, one shorter than a preset, so the comparison after OK also shows
        // that the whole string was replaced, length included.
        const std::string start = std::string(137, '\x1E');
        std::string palette = start;
        EXPECT_EQ(edit(c.kind, palette, {c.button, kb::enter}), "OK");
        EXPECT_EQ(palette, preset(c.loaded, c.kind));
        // The first run replaced the palette, so the cancelled one needs the filler again to show
        // that nothing was written.
        palette = start;
        EXPECT_EQ(edit(c.kind, palette, {c.button, kb::esc}), "Abbruch");
        EXPECT_EQ(palette, start);
    }
    // The comparisons above use presetPalette on both sides; this fixes one byte of it by value,
    // entry 2 at index 1.
    EXPECT_EQ(static_cast<uint8_t>(preset(ColourPreset::xPoint, ScreenKind::colour)[1]), 0x70);
}

TEST_F(PaletteEditing, AChangeAfterAPresetGoesIntoThePreset) {
    // Starts from the other preset, whose entry 2 is 17, so a result of 71 shows that the change
    // was applied to the loaded preset and not to the old palette.
    std::string palette = preset(ColourPreset::terMail, ScreenKind::colour);
    // Group "Menus", item "Normal" (entry 2); XPoint makes it 70, then foreground 0 → 1.
    EXPECT_EQ(edit(ScreenKind::colour, palette,
                   {kb::down, kb::altP, kb::tab, kb::tab, kb::right, kb::enter}),
              "OK");
    std::string expected = preset(ColourPreset::xPoint, ScreenKind::colour);
    // The low digit is the foreground and the high one the background, so one step to the right
    // turns 70 into 71; the other entries must stay as the preset has them.
    expected[1] = '\x71';
    EXPECT_EQ(palette, expected);
}

}  // namespace
}  // namespace pelto
