// The program in tmux, as users run it: pasting with bracketed paste, the wheel, the usual keys,
// shrinking the window, and what a terminal without cursor shapes shows.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "../support/file_contents.hpp"

namespace pelto::e2e {
namespace {

namespace fs = std::filesystem;

// Makes one shell word of any text: a single quote inside ends the quoted part, adds an escaped
// quote and reopens it, so it's becomes 'it'\''s'.
std::string quoted(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

using test::readFile;

// One tmux server of its own, with one window running the program on a file.
class Tmux {
  public:
    Tmux(const std::string& term, const std::string& fileBytes, int rows = 25) {
        // The process number keeps parallel runs apart, the test's name the tests of one run. A
        // second object in the same test gets the same path, so the first must be destroyed before
        // it is built.
        dir_ = fs::temp_directory_path() /
               ("pelto-tmux-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        std::ofstream(file(), std::ios::binary) << fileBytes;
        // The sleep after the program keeps the window open, so the last screen can still be read,
        // and its name in the pane is what waitForExit() looks for. The semicolon starts it
        // whatever the program's exit status, which is therefore not checked.
        const std::string program = "cd " + quoted(dir_.string()) + " && env TERM=" + term +
                                    " LANG=C.UTF-8 LC_ALL= PELTO_HOME=" + quoted(dir_.string()) +
                                    " " + quoted(PELTO_BINARY) + " draft.txt; sleep 30";
        // Quoted a second time: run() hands the line to one shell, and tmux hands the inner
        // command to another.
        run("new-session -d -x 80 -y " + std::to_string(rows) + " " + quoted(program));
    }
    ~Tmux() {
        // Must come before the directory is removed, because the server is reached through the
        // socket in it.
        run("kill-server");
        fs::remove_all(dir_);
    }
    fs::path file() const { return dir_ / "draft.txt"; }

    std::string run(const std::string& command) {
        // The socket of its own and the empty configuration keep the user's tmux sessions and
        // settings out; error messages of tmux land in the returned text.
        const std::string line = "tmux -u -f /dev/null -S " + quoted((dir_ / "socket").string()) +
                                 " " + command + " 2>&1";
        std::string out;
        if (FILE* p = popen(line.c_str(), "r")) {
            char buffer[4096];
            size_t n;
            while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
            pclose(p);
        }
        return out;
    }
    // The string reaches the shell unquoted, so it can carry options and several keys, as in "-l
    // end".
    void keys(const std::string& keys) { run("send-keys " + keys); }
    std::string screen() { return run("capture-pane -p"); }
    // Looks first and then sleeps 50 ms, up to 100 times: about five seconds plus the time of the
    // tmux calls.
    bool waitFor(const std::string& text) {
        for (int i = 0; i < 100; ++i) {
            if (screen().find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    // Going through a file spares the text any shell quoting. The -p of paste-buffer adds the
    // paste brackets only if the program has asked for them.
    void paste(const std::string& utf8) {
        std::ofstream(dir_ / "paste", std::ios::binary) << utf8;
        run("load-buffer -b p " + quoted((dir_ / "paste").string()));
        run("paste-buffer -p -b p");
    }
    // Saves with F2 and quits with Alt+X; true once the program has ended.
    bool saveAndQuit() {
        // Saving comes first, so that quitting finds no unsaved change to ask about.
        keys("F2");
        keys("M-x");
        return waitForExit();
    }
    bool waitForExit() {
        for (int i = 0; i < 100; ++i) {
            if (run("display -p '#{pane_current_command}'").find("sleep") != std::string::npos)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

  private:
    fs::path dir_;
};

// Indented lines and a line with umlauts and the euro sign, pasted where automatic indent is on.
const std::string pastedLines =
    "first\n    second\n    third\nlast \xc3\xa4\xc3\xb6\xc3\xbc \xe2\x82\xac";

// Indenting the pasted lines automatically would show in the saved bytes: "third" would get the
// four spaces of "second" on top of its own. The second case also checks that pasted lines take
// the CR LF of the draft.
TEST(InTmux, ABracketedPasteIsSavedAsCopied) {
    const struct {
        std::string before, saved;
    } cases[] = {
        {"\xc3\xa4 \n",
         "\xc3\xa4 first\n    second\n    third\nlast \xc3\xa4\xc3\xb6\xc3\xbc \xe2\x82\xac\n"},
        {"\xc3\xa4 \r\n",
         "\xc3\xa4 first\r\n    second\r\n    third\r\nlast \xc3\xa4\xc3\xb6\xc3\xbc "
         "\xe2\x82\xac\r\n"},
    };
    for (const auto& c : cases) {
        Tmux t("screen-256color", c.before);
        ASSERT_TRUE(t.waitFor("Alt+X")) << t.screen();
        t.keys("End");
        t.paste(pastedLines);
        ASSERT_TRUE(t.waitFor("last \xc3\xa4\xc3\xb6\xc3\xbc \xe2\x82\xac")) << t.screen();
        t.keys("F2");
        // A UTF-8 text keeps its umlauts: closing asks nothing.
        t.keys("M-x");
        ASSERT_TRUE(t.waitForExit()) << t.screen();
        EXPECT_EQ(readFile(t.file()), c.saved);
    }
}

std::string hundredLines() {
    std::string text;
    for (int i = 1; i <= 100; ++i) text += "line " + std::to_string(i) + "\n";
    return text;
}

TEST(InTmux, TheWheelMovesTheTopLineAndNotTheText) {
    Tmux t("screen-256color", hundredLines());
    ASSERT_TRUE(t.waitFor("line 1 ")) << t.screen();
    // Two notches down over the text, as the terminal reports them.
    t.keys("-H 1b 5b 3c 36 35 3b 31 30 3b 35 4d 1b 5b 3c 36 35 3b 31 30 3b 35 4d");
    ASSERT_TRUE(t.waitFor("line 7 ")) << t.screen();
    EXPECT_EQ(t.screen().find("line 6 "), std::string::npos);
    ASSERT_TRUE(t.saveAndQuit());
    EXPECT_EQ(readFile(t.file()), hundredLines());
}

TEST(InTmux, CtrlEndGoesToTheEndOfTheText) {
    Tmux t("screen-256color", hundredLines());
    ASSERT_TRUE(t.waitFor("line 1 ")) << t.screen();
    t.keys("C-End");
    // With -l the word is typed as text; otherwise tmux would take it for the End key. The text
    // ends in a line feed, so it lands on a new last line.
    t.keys("-l end");
    ASSERT_TRUE(t.saveAndQuit());
    EXPECT_EQ(readFile(t.file()), hundredLines() + "end");
}

TEST(InTmux, AfterAShrinkTheCursorIsInSight) {
    Tmux t("screen-256color", hundredLines());
    ASSERT_TRUE(t.waitFor("line 1 ")) << t.screen();
    for (int i = 0; i < 3; ++i) t.keys("PageDown");
    ASSERT_TRUE(t.waitFor(" 61:1 ")) << t.screen();
    t.run("resize-window -y 10");
    ASSERT_TRUE(t.waitFor(" 61:1 ")) << t.screen();
    // Gives for example "1 5": the cursor is visible and stands in row 5, counted from 0.
    const std::string cursor = t.run("display -p '#{cursor_flag} #{cursor_y}'");
    EXPECT_EQ(cursor.substr(0, 2), "1 ") << cursor;
    const int row = std::stoi(cursor.substr(2));
    const std::string screen = t.screen();
    size_t start = 0;
    // Each round steps behind one more line feed, so start ends at the first character of the
    // cursor's row.
    for (int y = 0; y < row; ++y) start = screen.find('\n', start) + 1;
    const std::string cursorRow = screen.substr(start, screen.find('\n', start) - start);
    EXPECT_NE(cursorRow.find("line 61 "), std::string::npos) << screen;
}

TEST(InTmux, OverwriteShowsInTheFrameWithoutACursorShape) {
    Tmux t("screen-256color", "text\n");
    ASSERT_TRUE(t.waitFor(" 1:1 ")) << t.screen();
    t.keys("IC");  // Insert
    // The literal is split before the B, which would otherwise be read as another digit of the hex
    // escape.
    EXPECT_TRUE(
        t.waitFor(" 1:1 \xc3\x9c"
                  "B "))
        << t.screen();
    t.keys("IC");
    ASSERT_TRUE(t.waitFor(" 1:1 \xe2\x95\x90")) << t.screen();
}

}  // namespace
}  // namespace pelto::e2e
