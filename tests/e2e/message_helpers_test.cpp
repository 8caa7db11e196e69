#include <gtest/gtest.h>
#include <stdlib.h>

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
using namespace std::string_literals;

// Waits until the UTF-8 text no longer shows, so that a key sent next (Esc starts many) is not
// read together with the Esc that closed a dialog.
bool waitUntilGone(PtySession& s, const std::string& text) {
    for (int i = 0; i < 50; ++i) {
        if (s.screenText().find(text) == std::string::npos) return true;
        s.waitForText("\x01", 100);  // never shows: only reads the screen on
    }
    return false;
}

// A user's path through the helpers: the sender of a reply into the address book, a new
// message addressed from it, a character from the table, the block printed, a word looked up.
TEST_F(MailDirectory, AddressCharacterPrintAndTranslation) {
    fs::copy_file(fs::path(PELTO_FIXTURES_DIR) / "reply.txt", dir / "message.txt");
    const fs::path printer = dir / "lpt1.prn";
    PtySession s(PELTO_BINARY, {"message.txt"}, 80, 25, {"PELTO_LPT1=" + printer.string()});
    fs::copy_file(fs::path(PELTO_FIXTURES_DIR) / "uebers.txt", fs::path(s.home()) / "uebers.txt");
    ASSERT_TRUE(s.waitForText("Hallo Erika")) << s.screenText();

    s.send(altB);  // Bearbeiten
    s.send("i");   // Internet Adresse
    ASSERT_TRUE(s.waitForText("Internet Adressen")) << s.screenText();
    s.send(altA);  // Aus Text
    ASSERT_TRUE(s.waitForText("Neue Adresse")) << s.screenText();
    s.send(enter);
    ASSERT_TRUE(s.waitForText("Hans Muster           hans.muster@example.de")) << s.screenText();
    s.send(esc);
    ASSERT_TRUE(waitUntilGone(s, "Internet Adressen")) << s.screenText();
    EXPECT_TRUE(fs::exists(fs::path(s.home()) / "inet.adr"));

    s.send(altD);  // Datei
    s.send("n");   // Neu
    ASSERT_TRUE(s.waitForText("2")) << s.screenText();
    s.send(altB);
    s.send("i");
    ASSERT_TRUE(s.waitForText("Internet Adressen")) << s.screenText();
    s.send(altE);  // Einfügen: a new text has no header, so name and address go to the cursor
    ASSERT_TRUE(s.waitForText("Hans Muster <hans.muster@example.de>")) << s.screenText();
    s.send(enter);

    s.send(altB);
    s.send("c");  // Zeichen einfügen
    ASSERT_TRUE(s.waitForText("Zeichen einfügen")) << s.screenText();
    s.send("ä");
    s.send(enter);
    ASSERT_TRUE(s.waitForText("║ä")) << s.screenText();
    s.send(esc);
    ASSERT_TRUE(waitUntilGone(s, "Zeichen einfügen")) << s.screenText();

    for (const char* key : {ctrlPgUp, shiftDown, shiftEnd}) s.send(key);
    s.send(altD);
    s.send("d");  // Drucken
    ASSERT_TRUE(s.waitForText("Markierter Text")) << s.screenText();
    s.send(enter);
    s.send(f8);
    ASSERT_TRUE(s.waitForText("Zu übersetzendes Wort")) << s.screenText();
    // A new message under a UTF-8 locale is a UTF-8 text, and is printed as one.
    EXPECT_EQ(readFile(printer), "\r\nHans Muster <hans.muster@example.de>\r\n\xC3\xA4\r\n");

    s.send("haus");
    s.send(enter);
    ASSERT_TRUE(s.waitForText("house")) << s.screenText();
    EXPECT_NE(s.screenText().find("home"), std::string::npos) << s.screenText();
    s.send(enter);

    s.send(altX);
    for (int answered = 0; answered < 4 && s.waitForExit(500) < 0; ++answered) s.send("n");
    EXPECT_EQ(s.waitForExit(), 0) << s.screenText();
    EXPECT_EQ(readFile(dir / "message.txt"), readFile(fs::path(PELTO_FIXTURES_DIR) / "reply.txt"));
}

// A damaged address book is reported; what is added afterwards is written, and the damaged
// file is kept beside it.
TEST_F(MailDirectory, DamagedAddressBookKeepsItsBytesAndTheNewEntries) {
    PtySession s(PELTO_BINARY, {});
    const std::string damaged = "\xF3\x03\x05\x00\x0A\x00\x05\x00\xF4\x03\x01x"s;
    std::ofstream(fs::path(s.home()) / "inet.adr", std::ios::binary) << damaged;
    ASSERT_TRUE(s.waitForText("Beenden")) << s.screenText();
    s.send(altB);  // Bearbeiten
    s.send("i");   // Internet Adresse
    ASSERT_TRUE(s.waitForText("Gesichert als inet.adr.bak.")) << s.screenText();
    EXPECT_NE(s.screenText().find("Fehler beim Lesen der Datei"), std::string::npos);
    s.send(enter);
    ASSERT_TRUE(s.waitForText("Internet Adressen")) << s.screenText();
    s.send(altN);  // Neu
    ASSERT_TRUE(s.waitForText("Neue Adresse")) << s.screenText();
    s.send("Zoe\tz@x");
    s.send(enter);
    ASSERT_TRUE(s.waitForText("Zoe                   z@x")) << s.screenText();
    s.send(esc);
    ASSERT_TRUE(waitUntilGone(s, "Internet Adressen")) << s.screenText();
    EXPECT_EQ(readFile(fs::path(s.home()) / "inet.adr.bak"), damaged);
    EXPECT_EQ(readFile(fs::path(s.home()) / "inet.adr"),
              "\xF3\x03\x01\x00\x0A\x00\x05\x00\xF4\x03\x03Zoe\x03z@x\x00"s);
}

}  // namespace
}  // namespace pelto::e2e
