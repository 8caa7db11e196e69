#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "mail_directory.hpp"
#include "pty_session.hpp"
#include "xterm_keys.hpp"

namespace pelto::e2e {
namespace {

namespace fs = std::filesystem;

// The path of a mail program's editor: the cursor waits behind the header, two lines are moved
// to the end through the clipboard, the answer is typed, F2 saves, Alt+X ends.
TEST_F(MailDirectory, ReplyIsEditedBehindTheHeaderSavedAndTakenBack) {
    const std::string reply = readFile(fs::path(PELTO_FIXTURES_DIR) / "reply.txt");
    write(reply);
    PtySession s(PELTO_BINARY, {"message.txt"});
    ASSERT_TRUE(s.waitForText("Hallo Erika")) << s.screenText();
    // Four header lines, then the cursor: frame on row 1, text from row 2.
    EXPECT_EQ(s.cursor(), (Point{1, 6})) << s.screenText();
    for (const char* key : {shiftDown, shiftDown, shiftDel, ctrlPgDn, shiftIns}) s.send(key);
    s.send("Danke!");
    ASSERT_TRUE(s.waitForText("Danke!")) << s.screenText();
    s.send(f2);
    s.send(altX);
    // The quoted text holds umlauts, and the warning is on by default.
    ASSERT_TRUE(s.waitForText("message.txt enthält Sonderzeichen.")) << s.screenText();
    s.send("n");
    EXPECT_EQ(s.waitForExit(), 0) << s.screenText();
    const size_t bodyStart = reply.find("\r\n\r\n") + 2;
    const size_t moved = reply.find("\r\n", bodyStart + 2) + 2 - bodyStart;  // "", "Hallo Erika,"
    EXPECT_EQ(readFile(dir / "message.txt"), reply.substr(0, bodyStart) +
                                                 reply.substr(bodyStart + moved) +
                                                 reply.substr(bodyStart, moved) + "Danke!");
}

// As a Linux mail program hands over its draft: UTF-8, LF line ends, characters that CP437
// lacks; what is typed arrives in UTF-8 and nothing else changes.
TEST_F(MailDirectory, Utf8DraftKeepsItsFormAndTakesTypedForeignCharacters) {
    const std::string draft =
        "Am 14.12.2026 um 18:00 schrieb Erika:\n"
        "> K\u00f6nnen wir uns am Donnerstag treffen\u2026\n"
        "> Der Eintritt kostet 5 \u20ac \u2013 \u201egut\u201c \U0001F60A\n"
        "\n";
    write(draft);
    PtySession s(PELTO_BINARY, {"message.txt"});
    ASSERT_TRUE(s.waitForText("> Können wir uns am Donnerstag treffen…")) << s.screenText();
    EXPECT_TRUE(s.waitForText("UTF-8 LF")) << s.screenText();
    s.send(ctrlPgDn);
    s.send("Gr\u00fc\u00dfe, \u20ac \u201egern\u201c");
    ASSERT_TRUE(s.waitForText("Grüße, € „gern“")) << s.screenText();
    s.send(f2);
    // A UTF-8 text carries its umlauts: closing asks nothing, though the warning is on.
    s.send(altX);
    EXPECT_EQ(s.waitForExit(), 0) << s.screenText();
    EXPECT_EQ(readFile(dir / "message.txt"), draft + "Gr\u00fc\u00dfe, \u20ac \u201egern\u201c");
}

TEST_F(MailDirectory, ModifiedTextIsOfferedForSavingOnQuit) {
    write("Hallo\r\n");
    PtySession s(PELTO_BINARY, {"message.txt"});
    ASSERT_TRUE(s.waitForText("Hallo")) << s.screenText();
    s.send("Ja, ");
    s.send(altX);
    // The box breaks the line after the name's sentence.
    ASSERT_TRUE(s.waitForText("message.txt wurde geändert.")) << s.screenText();
    EXPECT_TRUE(s.waitForText("Speichern?")) << s.screenText();
    s.send("j");
    EXPECT_EQ(s.waitForExit(), 0) << s.screenText();
    EXPECT_EQ(readFile(dir / "message.txt"), "Ja, Hallo\r\n");
}

}  // namespace
}  // namespace pelto::e2e
