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

namespace fs = std::filesystem;

// As git send-email --annotate starts its editor: several patches at once. The first is in
// front with the cursor on +N; Alt+X asks for each changed one; a dropped change is told in
// the exit code.
TEST_F(MailDirectory, EveryFileOnTheCommandLineOpensInItsOwnWindow) {
    std::ofstream(dir / "a.txt", std::ios::binary) << "eins\nzwei\n";
    std::ofstream(dir / "b.txt", std::ios::binary) << "drei\n";
    PtySession s(PELTO_BINARY, {"+2", "a.txt", "b.txt"});
    ASSERT_TRUE(s.waitForText("eins")) << s.screenText();
    s.send("X");
    ASSERT_TRUE(s.waitForText("Xzwei")) << s.screenText();
    s.send(f6);
    ASSERT_TRUE(s.waitForText("drei")) << s.screenText();
    s.send("Y");
    ASSERT_TRUE(s.waitForText("Ydrei")) << s.screenText();
    s.send(altX);
    ASSERT_TRUE(s.waitForText("b.txt wurde geändert.")) << s.screenText();
    s.send("n");
    ASSERT_TRUE(s.waitForText("a.txt wurde geändert.")) << s.screenText();
    s.send("j");
    EXPECT_EQ(s.waitForExit(), 1) << s.screenText();
    EXPECT_EQ(readFile(dir / "a.txt"), "eins\nXzwei\n");
    EXPECT_EQ(readFile(dir / "b.txt"), "drei\n");
}

// A reply as a mail program without editable headers hands it over: the person to add is on the
// attribution line, and the recipient goes where the user writes.
TEST_F(MailDirectory, AddressFromTheAttributionLineInsertedAtTheCursor) {
    const std::string reply =
        "Am 14.12.2026 schrieb Erika Mustermann <erika@example.org>:\n> Hallo\n\nHallo Erika,\n";
    write(reply);
    PtySession s(PELTO_BINARY, {"message.txt"});
    ASSERT_TRUE(s.waitForText("> Hallo")) << s.screenText();
    s.send(altB);  // Bearbeiten
    s.send("i");   // Internet Adresse
    ASSERT_TRUE(s.waitForText("Internet Adressen")) << s.screenText();
    s.send(altA);  // Aus Text
    ASSERT_TRUE(s.waitForText("Neue Adresse")) << s.screenText();
    s.send(enter);
    ASSERT_TRUE(s.waitForText("Erika Mustermann      erika@example.org")) << s.screenText();
    s.send(esc);
    ASSERT_TRUE(s.waitForText("Hallo Erika,")) << s.screenText();
    s.send(ctrlPgDn);
    s.send(altB);
    s.send("i");
    ASSERT_TRUE(s.waitForText("Internet Adressen")) << s.screenText();
    s.send(altE);  // Einfügen
    ASSERT_TRUE(s.waitForText("Erika Mustermann <erika@example.org>")) << s.screenText();
    s.send(f2);
    s.send(altX);
    EXPECT_EQ(s.waitForExit(), 0) << s.screenText();
    EXPECT_EQ(readFile(dir / "message.txt"), reply + "Erika Mustermann <erika@example.org>");
}

// A draft with its headers, as mutt hands it over with edit_headers: "Aus Text" on a To: or Cc:
// line takes the recipient there, its encoded name decoded and its quotes gone; a bare address
// fills the address alone.
TEST_F(MailDirectory, AddressFromTheRecipientLinesOfTheHeader) {
    const std::string draft =
        "From: Ich Selbst <ich@example.net>\n"
        "To: =?UTF-8?Q?J=C3=BCrgen_M=C3=BCller?= <j@example.de>, \"Berg, Bernd\" "
        "<bernd@example.de>\n"
        "Cc: hans@example.de\n"
        "Subject: Termin\n"
        "\n"
        "Am 14.12.2026 treffen wir uns.\n";
    write(draft);
    PtySession s(PELTO_BINARY, {"message.txt"});
    ASSERT_TRUE(s.waitForText("Am 14.12.2026 treffen")) << s.screenText();
    const auto fromText = [&s](const char* key, const std::string& row) {
        s.send(key);
        s.send(altB);
        s.send("i");
        ASSERT_TRUE(s.waitForText("Internet Adressen")) << s.screenText();
        s.send(altA);
        ASSERT_TRUE(s.waitForText("Neue Adresse")) << s.screenText();
        s.send(enter);
        ASSERT_TRUE(s.waitForText(row)) << s.screenText();
        s.send(esc);
        // The next key must not come as Alt with the Esc.
        for (int i = 0; i < 250 && s.screenText().find("Internet Adressen") != std::string::npos;
             ++i)
            usleep(20'000);
    };
    s.send(ctrlPgUp);
    fromText(down, "J\u00FCrgen M\u00FCller         j@example.de");
    fromText(end, "Berg, Bernd           bernd@example.de");
    fromText(down, std::string(22, ' ') + "hans@example.de");
    s.send(altX);
    EXPECT_EQ(s.waitForExit(), 0) << s.screenText();
    EXPECT_EQ(readFile(dir / "message.txt"), draft);
}

}  // namespace
}  // namespace pelto::e2e
