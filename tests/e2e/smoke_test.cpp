/*
 * Runs the demo in an emulated terminal, sends it the raw bytes of keys and mouse actions, and
 * checks the resulting screen, colours and terminal modes. The demo runs concurrently, so each
 * test first waits for its opening text, and later checks follow a wait for the text or exit they
 * depend on.
 */
#include <gtest/gtest.h>
#include <signal.h>

#include "pty_session.hpp"
#include "xterm_keys.hpp"

namespace pelto::e2e {
namespace {

// xterm palette indexes of the PC colours used by the demo.
constexpr int blue = 4, red = 1, yellow = 11, brightWhite = 15, brightGreen = 10;

TEST(TerminalDemo, DrawsCodePageCellsInColourEchoesKeysAndRestoresTheTerminal) {
    PtySession s(PELTO_TERMINAL_DEMO, {});
    ASSERT_TRUE(s.waitForText("Demo")) << s.screenText();
    EXPECT_EQ(s.rowText(0), "╔══╗  Demo  ☺○");
    EXPECT_EQ(s.rowText(1), "äöüß");
    EXPECT_EQ(s.foreground(0, 0), yellow);
    EXPECT_EQ(s.background(0, 0), blue);
    EXPECT_EQ(s.foreground(6, 0), brightWhite);
    EXPECT_EQ(s.background(6, 0), red);
    EXPECT_EQ(s.foreground(12, 0), brightGreen);
    EXPECT_EQ(s.cursor(), (Point{0, 5}));
    EXPECT_TRUE(s.altScreen());
    EXPECT_TRUE(s.mouseReporting());

    // Mouse reports count cells from 1, the demo from 0: "<0;3;4M" is column 3, row 4 and shows as
    // "2 3". Adding 32 to the button marks a movement, and a final small "m" a release.
    const std::pair<const char*, const char*> inputs[] = {
        {"\x1b[15;2~", "Key 5800 shift 03"},  // Shift+F5
        {"\x1b[17;5~", "Key 6300 shift 04"},  // Ctrl+F6
        {"\x1b[1;3R", "Key 6A00 shift 08"},   // Alt+F3
        {"\x13", "Key 1F13 shift 04"},        // Ctrl+S reaches the program
        {"\x03", "Key 2E03 shift 04"},        // so does Ctrl+C
        {"\xc3\xa4", "Key 0084 shift 00"},
        {"\x1b"
         "5",
         "Key 7C00 shift 08"},  // Alt+5
        {"\x1b[<0;3;4M", "Mouse down 2 3 buttons 01"},
        {"\x1b[<32;4;4M", "Mouse move 3 3 buttons 01"},
        {"\x1b[<0;4;4m", "Mouse up 3 3 buttons 00"},
    };
    // Waiting for each result before sending the next input ties a failure to the bytes that
    // caused it.
    for (const auto& [bytes, shown] : inputs) {
        s.send(bytes);
        EXPECT_TRUE(s.waitForText(shown)) << shown << "\n" << s.screenText();
    }

    s.resize(100, 30);
    EXPECT_TRUE(s.waitForText("Size 100x30")) << s.screenText();
    EXPECT_EQ(s.rowText(0), "╔══╗  Demo  ☺○");

    s.send(altX);
    EXPECT_EQ(s.waitForExit(), 0);
    EXPECT_TRUE(s.terminalRestored());
}

TEST(TerminalDemo, HandsTheTerminalToAChildAndRedrawsAfterwards) {
    PtySession s(PELTO_TERMINAL_DEMO, {});
    ASSERT_TRUE(s.waitForText("Demo"));
    s.send(f2);
    ASSERT_TRUE(s.waitForText("Child output")) << s.screenText();
    // This has to be checked before the key press below, because the demo then takes the alternate
    // screen and mouse reporting back.
    EXPECT_TRUE(s.terminalRestored());
    // The child failed: its output stays until a key is pressed.
    ASSERT_TRUE(s.waitForText("Weiter mit beliebiger Taste...")) << s.screenText();
    s.send("x");
    ASSERT_TRUE(s.waitForText("Child 4")) << s.screenText();
    EXPECT_EQ(s.rowText(0), "╔══╗  Demo  ☺○");
    EXPECT_EQ(s.screenText().find("Child output"), std::string::npos);
    EXPECT_TRUE(s.altScreen());
    EXPECT_TRUE(s.mouseReporting());
    s.send(altX);
    EXPECT_EQ(s.waitForExit(), 0);
}

TEST(TerminalDemo, SigtermRestoresTheTerminal) {
    PtySession s(PELTO_TERMINAL_DEMO, {});
    ASSERT_TRUE(s.waitForText("Demo"));
    // PtySession starts out in the restored state, so this proves that the demo changed the modes;
    // without it the checks after the signal could pass though nothing was undone.
    ASSERT_FALSE(s.terminalRestored());
    s.signal(SIGTERM);
    EXPECT_EQ(s.waitForExit(), 128 + SIGTERM);
    EXPECT_FALSE(s.altScreen());
    EXPECT_FALSE(s.mouseReporting());
    EXPECT_TRUE(s.cursorVisible());
}

}  // namespace
}  // namespace pelto::e2e
