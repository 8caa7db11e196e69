// A reply with wide characters, emoji and marks: shown cell by cell, edited, searched, saved.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "mail_directory.hpp"
#include "pty_session.hpp"
#include "xterm_keys.hpp"

namespace pelto::e2e {
namespace {

// Replaces every match of find without questions.
void replaceAll(PtySession& s, const std::string& find, const std::string& replacement) {
    s.send(ctrlQ);
    s.send("a");  // the replace dialog
    ASSERT_TRUE(s.waitForText("Text ersetzen")) << s.screenText();
    s.send(find + "\t" + replacement);
    s.send(altA);  // "Alles ersetzen"
    s.send(altB);  // without questions
    s.send(enter);
}

TEST_F(MailDirectory, WideCharactersShowInTheirCellsAndTheEuroSignIsReplaced) {
    // 日本 😀 e+U+0301 tab, then two euro signs.
    write("\u65E5\u672C\U0001F600e\u0301\tz 5 \u20AC 7 \u20AC\n");
    PtySession s(PELTO_BINARY, {"message.txt"});
    // The tab shows as its CP437 glyph, a circle.
    ASSERT_TRUE(s.waitForText("\u65E5\u672C\U0001F600e\u0301\u25CBz 5 \u20AC 7 \u20AC"))
        << s.screenText();
    // Frame on row 1, the text from row 2 at column 1; each step passes one character.
    EXPECT_EQ(s.cursor(), (Point{1, 2}));
    const auto cursorReaches = [&s](Point where) {
        for (int i = 0; i < 250 && s.cursor() != where; ++i) usleep(20'000);
        return s.cursor() == where;
    };
    for (int column : {3, 5, 7, 8, 9}) {
        s.send(right);
        EXPECT_TRUE(cursorReaches({column, 2})) << column << " " << s.cursor().x;
    }

    replaceAll(s, "\u20AC", "Euro");
    ASSERT_TRUE(s.waitForText("7 Euro")) << s.screenText();
    s.send(f2);
    s.send(altX);
    EXPECT_EQ(s.waitForExit(), 0) << s.screenText();
    EXPECT_EQ(readFile(dir / "message.txt"), "\u65E5\u672C\U0001F600e\u0301\tz 5 Euro 7 Euro\n");
}

// Text from a Mac writes "ü" as "u" and U+0308: a search for the composed form finds it, and the
// replacement takes the whole decomposed letter.
TEST_F(MailDirectory, ADecomposedGreetingIsFoundAndReplaced) {
    write("Liebe Gru\u0308\u00DFe, bis bald\n");
    PtySession s(PELTO_BINARY, {"message.txt"});
    ASSERT_TRUE(s.waitForText("bis bald")) << s.screenText();
    replaceAll(s, "Gr\u00FC\u00DFe", "Hallo");
    ASSERT_TRUE(s.waitForText("Liebe Hallo, bis bald")) << s.screenText();
    s.send(f2);
    s.send(altX);
    EXPECT_EQ(s.waitForExit(), 0) << s.screenText();
    EXPECT_EQ(readFile(dir / "message.txt"), "Liebe Hallo, bis bald\n");
}

// The name is typed as it is; the file system gets its own bytes, never stand-ins.
TEST_F(MailDirectory, AFileNamedWithAnyCharactersIsOpenedEditedAndSaved) {
    const std::string name = "Gr\u00FC\u00DFe \u2013 \u65E5\u672C.txt";
    std::ofstream(dir / name, std::ios::binary) << "Inhalt \u65E5\u672C\n";
    write("Hallo\n");
    PtySession s(PELTO_BINARY, {"message.txt"});
    ASSERT_TRUE(s.waitForText("Hallo")) << s.screenText();
    s.send(f3);
    ASSERT_TRUE(s.waitForText("Datei \u00F6ffnen")) << s.screenText();
    s.send(name);
    s.send(enter);
    ASSERT_TRUE(s.waitForText("Inhalt \u65E5\u672C")) << s.screenText();
    s.send("x");
    s.send(f2);
    s.send(altX);
    EXPECT_EQ(s.waitForExit(), 0) << s.screenText();
    EXPECT_EQ(readFile(dir / name), "xInhalt \u65E5\u672C\n");
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        EXPECT_EQ(entry.path().filename().string().find('?'), std::string::npos) << entry.path();
}

// A UTF-8 message goes to the printer as UTF-8, its lines ended by CR LF.
TEST_F(MailDirectory, AUtf8MessageIsPrintedAsUtf8) {
    write("5 \u20AC \u201EGr\u00FC\u00DFe\u201C\n\u65E5\u672C\n");
    const std::string printer = (dir / "lpt1.prn").string();
    PtySession s(PELTO_BINARY, {"message.txt"}, 80, 25, {"PELTO_LPT1=" + printer});
    ASSERT_TRUE(s.waitForText("\u65E5\u672C")) << s.screenText();
    s.send(altD);
    s.send("d");  // Drucken
    ASSERT_TRUE(s.waitForText("Drucken")) << s.screenText();
    s.send(enter);
    s.send(altX);
    EXPECT_EQ(s.waitForExit(), 0) << s.screenText();
    EXPECT_EQ(readFile(printer),
              "\r\n5 \u20AC \u201EGr\u00FC\u00DFe\u201C\r\n\u65E5\u672C\r\n\r\n");
}

// "Aus Text" keeps the name in the address book's CP437 by the stand-ins of typing: never the
// placeholder byte.
TEST_F(MailDirectory, ANameFromTheTextIsStoredWithStandIns) {
    write("From: Redaktion \u201EZeitgeist\u201C \u2013 Leserbriefe <leser@example.de>\n\nHallo\n");
    PtySession s(PELTO_BINARY, {"message.txt"});
    ASSERT_TRUE(s.waitForText("Hallo")) << s.screenText();
    s.send(altB);
    s.send("i");  // Internet Adresse
    ASSERT_TRUE(s.waitForText("Internet Adressen")) << s.screenText();
    s.send(altA);  // Aus Text
    ASSERT_TRUE(s.waitForText("leser@example.de")) << s.screenText();
    s.send(enter);
    // The list shows the first 19 characters of the name in a column of 20.
    ASSERT_TRUE(s.waitForText("Redaktion ,,Zeitgei   leser@example.de")) << s.screenText();
    s.send(esc);
    s.send(altX);
    EXPECT_EQ(s.waitForExit(), 0) << s.screenText();
    const std::string name = "Redaktion ,,Zeitgeist\" - Leserbriefe";
    const std::string address = "leser@example.de";
    EXPECT_EQ(readFile(std::filesystem::path(s.home()) / "inet.adr"),
              std::string("\xF3\x03\x01\x00\x0A\x00\x05\x00\xF4\x03", 10) +
                  static_cast<char>(name.size()) + name + static_cast<char>(address.size()) +
                  address + '\0');
}

}  // namespace
}  // namespace pelto::e2e
