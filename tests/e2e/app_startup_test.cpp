#include <gtest/gtest.h>
#include <stdlib.h>
#include <vterm.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "pty_session.hpp"
#include "xterm_keys.hpp"

namespace pelto::e2e {
namespace {

TEST(AppStartup, ShowsTheGermanBarsAndQuitsWithAltX) {
    PtySession s(PELTO_BINARY, {});
    ASSERT_TRUE(s.waitForText("Beenden")) << s.screenText();
    std::string top = s.rowText(0);
    for (const char* title :
         {"Datei", "Bearbeiten", "Suchen", "Rechtschr.", "Option", "Fenster", "Info"})
        EXPECT_NE(top.find(title), std::string::npos) << title << "\n" << top;
    // The free memory at the right end, in KB or, on a large machine, in MB.
    EXPECT_TRUE(top.ends_with(" KB") || top.ends_with(" MB")) << top;
    std::string bottom = s.rowText(24);
    EXPECT_EQ(
        bottom.rfind(" F1 Hilfe  F2 Speichern  F3 Öffnen  Alt+F3 Schließen  Alt+X Beenden", 0), 0u)
        << bottom;
    s.send(altX);
    EXPECT_EQ(s.waitForExit(), 0);
    EXPECT_TRUE(s.terminalRestored());
    EXPECT_TRUE(std::filesystem::exists(s.home() + "/pelto.opt"));
}

// Overwrite mode shows a block cursor, insert mode an underline, also where the terminal does
// not blink; the shell gets the terminal's own cursor back.
TEST(AppStartup, TheCursorShapeShowsTheModeAndIsRestoredOnExit) {
    PtySession s(PELTO_BINARY, {});
    ASSERT_TRUE(s.waitForText("Beenden")) << s.screenText();
    s.send(altD);
    s.send("n");  // Datei, "~N~eu"
    ASSERT_TRUE(s.waitForText("Unbenannt")) << s.screenText();
    EXPECT_TRUE(s.waitForCursorShape(VTERM_PROP_CURSORSHAPE_UNDERLINE));
    s.send(ins);  // Ins
    EXPECT_TRUE(s.waitForCursorShape(VTERM_PROP_CURSORSHAPE_BLOCK));
    s.send(ins);
    EXPECT_TRUE(s.waitForCursorShape(VTERM_PROP_CURSORSHAPE_UNDERLINE));
    s.send(altX);
    EXPECT_EQ(s.waitForExit(), 0);
    EXPECT_EQ(s.cursorShape(), VTERM_PROP_CURSORSHAPE_BLOCK) << "the terminal's default";
}

// A damaged configuration file at start-up ends the program with the stream's report.
TEST(AppStartup, DamagedOptionsFileEndsWithTheStreamReport) {
    struct Case {
        std::string bytes;
        const char* report;
        int exitCode;
    };
    const Case cases[] = {
        {std::string("\xE8\x03", 2) + std::string(98, '\0'), "Error: Read beyond end of stream", 3},
        {std::string("\x39\x30", 2) + std::string(520, '\0'),
         "Error: Unregistered type read from stream", 5},
    };
    for (const Case& c : cases) {
        char pattern[] = "/tmp/pelto_opt_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        std::string home = pattern;
        std::ofstream(home + "/pelto.opt", std::ios::binary) << c.bytes;
        // The session's own home would come first in the environment; the shell overrides it.
        PtySession s("/bin/sh",
                     {"-c", "PELTO_HOME='" + home + "' exec '" + std::string(PELTO_BINARY) + "'"});
        EXPECT_EQ(s.waitForExit(), c.exitCode) << c.report;
        EXPECT_TRUE(s.terminalRestored());
        std::string screen = s.screenText();
        EXPECT_NE(screen.find(c.report), std::string::npos) << screen;
        // No line end follows the report.
        EXPECT_EQ(s.cursor().x, static_cast<int>(std::string(c.report).size())) << screen;
        std::filesystem::remove_all(home);
    }
}

}  // namespace
}  // namespace pelto::e2e
