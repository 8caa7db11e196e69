#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "pty_session.hpp"

namespace pelto::e2e {
namespace {

namespace fs = std::filesystem;

constexpr const char* f4 = "\x1bOS";
constexpr const char* altL = "\x1bl";
constexpr const char* altX = "\x1bx";
constexpr const char* ctrlPgUp = "\x1b[5;5~";
constexpr const char* enter = "\r";

std::string output(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    for (int c; (c = fgetc(pipe)) != EOF;) out += static_cast<char>(c);
    pclose(pipe);
    return out;
}

// Reads the program's output until the cursor stands at `where`, for at most a second.
bool waitForCursor(PtySession& s, Point where) {
    for (int i = 0; i < 50 && s.cursor() != where; ++i) s.waitForText("\x01", 20);
    return s.cursor() == where;
}

struct SpellingDirectory : ::testing::Test {
    fs::path dir;
    fs::path previous = fs::current_path();

    SpellingDirectory() {
        std::string pattern = (fs::temp_directory_path() / "pelto-spell-XXXXXX").string();
        dir = mkdtemp(pattern.data());
        fs::current_path(dir);
    }
    ~SpellingDirectory() override {
        fs::current_path(previous);
        fs::remove_all(dir);
    }
};

// F4 stops at an unknown word, Alt+L learns it, F4 goes on past it, quitting asks about the
// changed dictionary and saves it, and the saved file serves the next check.
TEST_F(SpellingDirectory, CheckLearnQuitAndTheSavedDictionaryServesAgain) {
    FILE* f = fopen("message.txt", "wb");
    fputs("Hallo Welt\r\nEin Fehlr hier\r\n", f);
    fclose(f);
    PtySession s(PELTO_BINARY, {"message.txt"});
    ASSERT_TRUE(s.waitForText("Hallo Welt")) << s.screenText();
    s.send(f4);
    // The frame is row 1, the text starts on row 2 in column 1.
    EXPECT_TRUE(waitForCursor(s, {7, 2})) << s.screenText();
    s.send(altL);
    ASSERT_TRUE(s.waitForText("Zu lernendes Wort")) << s.screenText();
    EXPECT_NE(s.screenText().find("Welt"), std::string::npos);
    s.send(enter);
    s.send(ctrlPgUp);
    s.send(f4);
    // Welt is known now: the check stops at the next line's first word.
    EXPECT_TRUE(waitForCursor(s, {1, 3})) << s.screenText();
    s.send(altX);
    ASSERT_TRUE(s.waitForText("wurde geändert")) << s.screenText();
    s.send("j");
    ASSERT_TRUE(s.waitForText("Speichern als")) << s.screenText();
    s.send("deutsch.wob");
    s.send(enter);
    EXPECT_EQ(s.waitForExit(), 0) << s.screenText();
    ASSERT_TRUE(fs::exists(dir / "deutsch.wob"));
    // The options now name the saved dictionary, and the batch check loads it.
    EXPECT_EQ(output("PELTO_HOME='" + s.home() + "' " PELTO_BINARY " --list-unknown message.txt"),
              "Hallo\nEin\nFehlr\nhier\n");
}

}  // namespace
}  // namespace pelto::e2e
