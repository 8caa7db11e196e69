#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "../support/file_contents.hpp"
#include "pty_session.hpp"
#include "xterm_keys.hpp"

namespace pelto::e2e {
namespace {

namespace fs = std::filesystem;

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

void writeFile(const fs::path& path, const std::string& bytes) {
    FILE* f = fopen(path.c_str(), "wb");
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
}

using test::readFile;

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
    // A settings directory naming the system dictionary; its PELTO_HOME entry for the session.
    std::string homeWithSystemDictionary(const std::string& name) {
        fs::create_directory(dir / "home");
        writeFile(dir / "home" / "systemwb.txt", name + "\n");
        return "PELTO_HOME=" + (dir / "home").string();
    }
};

// F4 stops at an unknown word, Alt+L learns it, F4 goes on past it, quitting asks about the
// changed dictionary and saves it, and the saved file serves the next check.
TEST_F(SpellingDirectory, CheckLearnQuitAndTheSavedDictionaryServesAgain) {
    writeFile("message.txt", "Hallo Welt\r\nEin Fehlr hier\r\n");
    const std::string home = homeWithSystemDictionary("none");
    PtySession s(PELTO_BINARY, {"message.txt"}, 80, 25, {home});
    ASSERT_TRUE(s.waitForText("Hallo Welt")) << s.screenText();
    // The first word, where the cursor starts, is checked too.
    s.send(f4);
    s.send(altL);
    ASSERT_TRUE(s.waitForText("Zu lernendes Wort")) << s.screenText();
    s.send(enter);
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
    EXPECT_EQ(output(home + " " PELTO_BINARY " --list-unknown message.txt"), "Ein\nFehlr\nhier\n");
}

// A fresh installation checks with the German system dictionary: F4 stops only at the typos, the
// suggestion list offers the correction first, Enter puts it in (an abbreviation without doubling
// its stop), and the next F4 goes on behind.
TEST_F(SpellingDirectory, TheSuggestionListReplacesTheTypo) {
    writeFile("reply.txt", "Das ist falsh und Alltagstrott, bzww. mehr.\n");
    PtySession s(PELTO_BINARY, {"reply.txt"});
    ASSERT_TRUE(s.waitForText("Das ist falsh")) << s.screenText();
    // F4 stops at the typo; the first suggestion replaces it.
    const auto correct = [&](Point at, const char* offered, const char* corrected) {
        s.send(f4);
        EXPECT_TRUE(waitForCursor(s, at)) << s.screenText();
        s.send(shiftF4);
        ASSERT_TRUE(s.waitForText(offered)) << s.screenText();
        s.send(enter);
        ASSERT_TRUE(s.waitForText(corrected)) << s.screenText();
    };
    correct({9, 2}, "falsch", "Das ist falsch und");
    correct({34, 2}, "Vorschläge", "Alltagstrott, bzw. mehr");
    s.send(f4);
    ASSERT_TRUE(s.waitForText("Textende erreicht.")) << s.screenText();
    s.send(enter);
    s.send(f2);
    s.send(altX);
    EXPECT_EQ(s.waitForExit(), 0) << s.screenText();
    EXPECT_EQ(readFile(dir / "reply.txt"), "Das ist falsch und Alltagstrott, bzw. mehr.\n");
}

// Typing shows the unknown words in their own colour, underlined: the word being typed only once
// the cursor has left it.
TEST_F(SpellingDirectory, UnknownWordsAreMarkedWhileTyping) {
    constexpr int brightRed = 9;
    writeFile("reply.txt", "Das ist falsh.\n\nHallo");
    PtySession s(PELTO_BINARY, {"reply.txt"});
    ASSERT_TRUE(s.waitForText("Das ist falsh")) << s.screenText();
    // The frame is row 1 and column 0: "falsh" stands in columns 9 to 13 of row 2.
    const auto marked = [&](int x, int y) {
        return s.underline(x, y) && s.foreground(x, y) == brightRed;
    };
    const auto waitForMark = [&](int x, int y) {
        for (int i = 0; i < 100 && !marked(x, y); ++i) s.waitForText("\x01", 20);
        return marked(x, y);
    };
    EXPECT_TRUE(waitForMark(9, 2) && marked(13, 2)) << s.screenText();
    EXPECT_FALSE(marked(1, 2) || s.underline(8, 2) || s.underline(14, 2));
    s.send(ctrlPgDn);
    s.send(" Trefen");
    ASSERT_TRUE(s.waitForText("Hallo Trefen")) << s.screenText();
    EXPECT_FALSE(waitForMark(7, 4)) << "the word at the cursor is left alone";
    s.send(" ");
    EXPECT_TRUE(waitForMark(7, 4) && marked(12, 4)) << s.screenText();
    EXPECT_FALSE(marked(1, 4) || marked(13, 4));
    s.send(f2);
    s.send(altX);
    EXPECT_EQ(s.waitForExit(), 0) << s.screenText();
}

// A damaged system dictionary is named once; the program goes on with the learned one alone.
TEST_F(SpellingDirectory, ADamagedSystemDictionaryIsNamedOnceAndTheProgramGoesOn) {
    const std::string home = homeWithSystemDictionary("kaputt");
    writeFile(dir / "home" / "kaputt.aff", "SET UTF-8\n");
    writeFile(dir / "home" / "kaputt.dic",
              "\x7F"
              "ELF garbage\n\x01\x02\n");
    writeFile("reply.txt", "Halo zusammen\n");
    PtySession s(PELTO_BINARY, {"reply.txt"}, 80, 25, {home});
    ASSERT_TRUE(s.waitForText("Fehler beim Lesen der Datei")) << s.screenText();
    EXPECT_NE(s.screenText().find("kaputt"), std::string::npos) << s.screenText();
    s.send(enter);
    s.send(f4);
    s.send(altL);
    ASSERT_TRUE(s.waitForText("Zu lernendes Wort")) << s.screenText();
    EXPECT_EQ(s.screenText().find("kaputt"), std::string::npos) << s.screenText();
    s.send(esc);
    s.send(altX);
    EXPECT_EQ(s.waitForExit(), 0) << s.screenText();
}

// A pipe as the system dictionary would hold the load for ever: it is named, and the program
// goes on with the other dictionary of the list; the screen is there at once and Alt+X works.
TEST_F(SpellingDirectory, APipeAsSystemDictionaryIsRefusedWithoutWaiting) {
    const std::string home = homeWithSystemDictionary("rohr,de_DE");
    ASSERT_EQ(mkfifo((dir / "home" / "rohr.aff").c_str(), 0600), 0);
    writeFile(dir / "home" / "rohr.dic", "1\nHaus\n");
    writeFile("reply.txt", "Das ist falsh\n");
    PtySession s(PELTO_BINARY, {"reply.txt"}, 80, 25, {home});
    ASSERT_TRUE(s.waitForText("Fehler beim Lesen der Datei")) << s.screenText();
    EXPECT_NE(s.screenText().find("home/rohr.a"), std::string::npos) << s.screenText();
    s.send(enter);
    s.send(f4);
    EXPECT_TRUE(waitForCursor(s, {9, 2})) << s.screenText();
    s.send(altX);
    EXPECT_EQ(s.waitForExit(), 0) << s.screenText();
}

// Strg+F8 lists the synonyms of the word at the cursor grouped by meaning, the meaning's own word
// first; Enter puts the chosen one in (a capital at a sentence's start kept), Esc leaves the text.
TEST_F(SpellingDirectory, SynonymsReplaceTheWordAtTheCursor) {
    writeFile("reply.txt", "Schnell lief er. Er lief schnell.\n");
    PtySession s(PELTO_BINARY, {"reply.txt"});
    ASSERT_TRUE(s.waitForText("Schnell lief er.")) << s.screenText();
    const auto chooseThirdLine = [&s] {
        s.send(ctrlF8);
        ASSERT_TRUE(s.waitForText("Synonyme")) << s.screenText();
        // "schnell (Hauptform)" names the meaning; "behänd(e)" and "eilig" follow.
        EXPECT_NE(s.screenText().find("behänd(e)"), std::string::npos) << s.screenText();
        s.send(down);
        s.send(down);
        s.send(enter);
    };
    chooseThirdLine();
    ASSERT_TRUE(s.waitForText("Eilig lief er.")) << s.screenText();
    for (int i = 0; i < 18; ++i) s.send(right);
    chooseThirdLine();
    ASSERT_TRUE(s.waitForText("Er lief eilig.")) << s.screenText();
    s.send(ctrlF8);
    ASSERT_TRUE(s.waitForText("Synonyme")) << s.screenText();
    s.send(esc);
    for (int i = 0; i < 50 && s.screenText().find("Synonyme") != std::string::npos; ++i)
        s.waitForText("\x01", 20);
    s.send(f2);
    s.send(altX);
    EXPECT_EQ(s.waitForExit(), 0) << s.screenText();
    EXPECT_EQ(readFile(dir / "reply.txt"), "Eilig lief er. Er lief eilig.\n");
}

}  // namespace
}  // namespace pelto::e2e
