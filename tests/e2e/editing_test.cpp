// Editing in the real program: a paste cut off by the terminal, reformatting a selection that
// ends inside a word, and the frame of a long text.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "../support/file_contents.hpp"
#include "../support/temp_directory.hpp"
#include "pty_session.hpp"
#include "xterm_keys.hpp"

namespace pelto::e2e {
namespace {

using test::readFile;

// A paste whose end marker never comes ends after a short silence with what came; the keys
// after it are keys again.
TEST(Editing, APasteWithoutItsEndKeepsWhatCameAndTheKeysWorkAgain) {
    test::TempDirectory dir;
    std::ofstream(dir.dir() + "brief.txt", std::ios::binary) << "Hallo\r\n";
    PtySession s(PELTO_BINARY, {"brief.txt"});
    ASSERT_TRUE(s.waitForText("Hallo")) << s.screenText();
    s.send("\x1b[200~Eingefuegt ");
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    s.send(f2);
    for (int i = 0; i < 100 && readFile(dir.dir() + "brief.txt") == "Hallo\r\n"; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(readFile(dir.dir() + "brief.txt"), "Eingefuegt Hallo\r\n");
    EXPECT_TRUE(s.waitForText("Eingefuegt Hallo")) << s.screenText();
    s.send(altX);
    EXPECT_EQ(s.waitForExit(), 0) << s.screenText();
}

// Alt+T on a selection that ends inside a word reformats the whole word.
TEST(Editing, ReformattingASelectionEndingInsideAWordKeepsTheWord) {
    test::TempDirectory dir;
    std::ofstream(dir.dir() + "brief.txt", std::ios::binary) << "wir treffen uns\r\n";
    PtySession s(PELTO_BINARY, {"brief.txt"});
    ASSERT_TRUE(s.waitForText("wir treffen uns")) << s.screenText();
    for (int i = 0; i < 5; ++i) s.send("\x1b[1;2C");  // Shift+Right over "wir t"
    s.send(altT);
    // The rest of the line moves to a line of its own.
    for (int i = 0; i < 100 && s.rowText(3).find("uns") == std::string::npos; ++i)
        s.waitForText("nie gezeigt", 50);
    EXPECT_NE(s.rowText(2).find("wir treffen"), std::string::npos) << s.screenText();
    EXPECT_NE(s.rowText(3).find("uns"), std::string::npos) << s.screenText();
}

// The modified mark stays on the frame however long the line numbers grow.
TEST(Editing, TheModifiedMarkShowsOnLine120000) {
    test::TempDirectory dir;
    {
        std::ofstream out(dir.dir() + "lang.txt", std::ios::binary);
        for (int line = 0; line < 120000; ++line) out << "Zeile\r\n";
    }
    PtySession s(PELTO_BINARY, {"lang.txt"});
    ASSERT_TRUE(s.waitForText("Zeile")) << s.screenText();
    s.send(ctrlPgDn);
    s.send("x");
    EXPECT_TRUE(s.waitForText("☼120001:2")) << s.screenText();
}

}  // namespace
}  // namespace pelto::e2e
