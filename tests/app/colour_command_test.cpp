/*
 * Changes the palette through the colour dialog and checks both the stored entries and the
 * attributes on the screen. The keys are queued before cmdColours, which opens the dialog that
 * reads them.
 */
#include <gtest/gtest.h>

#include "app/app_fixture.hpp"
#include "app/commands.hpp"
#include "app/edit_window.hpp"
#include "colours/palette_presets.hpp"
#include "editor/options.hpp"
#include "platform/keys.hpp"

namespace pelto {
namespace {

struct ColourCommand : test::AppFixture {
    Options saved = options();
    // The options are shared by the whole test program, so a changed palette would reach later
    // tests.
    ~ColourCommand() override { options() = saved; }

    // Entries count from 1 and the string from 0: entry(2) reads index 1.
    uint8_t entry(int i) const { return static_cast<uint8_t>(options().optPalette.at(i - 1)); }
};

TEST_F(ColourCommand, OKTakesThePaletteAndRedrawsEveryViewAtOnce) {
    start();
    openEditWindow(*app, file("a.txt"));
    // Menu bar: entry 2; the edit window's text: entry 13.
    ASSERT_EQ(terminal.cell(0, 0).attr, 0x17);
    ASSERT_EQ(terminal.cell(1, 2).attr, 0x03);
    terminal.key(kb::altP);
    terminal.key(kb::enter);
    command(cmdColours);
    EXPECT_EQ(entry(2), 0x70);
    EXPECT_EQ(entry(128), 0x03);
    EXPECT_EQ(options().optPalette,
              std::string(presetPalette(ColourPreset::xPoint, ScreenKind::colour)));
    // The test asks for no redraw itself, so the new attributes come from the command.
    EXPECT_EQ(terminal.cell(0, 0).attr, 0x70);
    EXPECT_EQ(terminal.cell(1, 2).attr, 0x07);

    // Cancel after a preset: palette and screen stay.
    terminal.key(kb::altT);
    terminal.key(kb::esc);
    command(cmdColours);
    EXPECT_EQ(entry(2), 0x70);
    EXPECT_EQ(terminal.cell(0, 0).attr, 0x70);
}

TEST_F(ColourCommand, TheDialogReopensOnTheGroupAndItemItClosedOn) {
    start();
    terminal.key(kb::down);  // group "Menus"
    terminal.key(kb::tab);
    terminal.key(kb::down);  // item "Gesperrt", entry 3
    terminal.key(kb::esc);
    command(cmdColours);
    // No group or item is chosen this time. Had the dialog opened on its first item, these keys
    // would have left entry 3 alone.
    terminal.key(kb::altV);
    terminal.key(kb::right);  // foreground of entry 3
    terminal.key(kb::enter);
    command(cmdColours);
    EXPECT_EQ(entry(3), 0x19);
    EXPECT_EQ(entry(2), 0x17);
}

}  // namespace
}  // namespace pelto
