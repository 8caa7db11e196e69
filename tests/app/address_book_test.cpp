#include "message/address_book.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/commands.hpp"
#include "app/message_helpers_fixture.hpp"
#include "app/options.hpp"
#include "platform/keys.hpp"

namespace pelto {
namespace {

using namespace std::string_literals;
namespace fs = std::filesystem;

// "inet.adr" holding the one entry.
std::string bookWith(const std::string& name, const std::string& address) {
    // The s suffix keeps the zero bytes; a plain literal would end after three bytes. Each length
    // takes one byte, so name and address must stay below 256 bytes.
    return "\xF3\x03\x01\x00\x0A\x00\x05\x00\xF4\x03"s + static_cast<char>(name.size()) + name +
           static_cast<char>(address.size()) + address + '\0';
}

struct AddressBook : test::MessageHelpers {
    // Keys that add an entry of this name alone and close the book.
    void addEntryAndClose(std::string_view name) {
        terminal.key(kb::altN);
        typeKeys(name);
        terminal.key(kb::enter);
        terminal.key(kb::esc);
    }
};

TEST_F(AddressBook, SenderIsTakenFromTheTextAndInsertedAsToLineBehindTheHeader) {
    const std::string reply = test::readBytes(std::string(PELTO_FIXTURES_DIR) + "/reply.txt");
    startWith(reply);
    terminal.key(kb::altA);  // "Aus Text"
    terminal.key(kb::enter);
    terminal.key(kb::altE);  // "Einfügen" ends the book
    command(cmdAddressBook);
    EXPECT_TRUE(terminal.probesDone());
    EXPECT_EQ(test::readBytes(file("inet.adr")), bookWith("Hans Muster", "hans.muster@example.de"));
    // Plus 2 passes the line break of the last header line but not the empty line, so the To line
    // still belongs to the header.
    const size_t body = reply.find("\r\n\r\n") + 2;
    EXPECT_EQ(test::textOf(*editor),
              reply.substr(0, body) + "To: hans.muster@example.de\r\n" + reply.substr(body));
    // 28 is the inserted line: 4 for "To: ", 22 for the address, 2 for the line break.
    EXPECT_EQ(editor->cursor, static_cast<TextPos>(body + 28));
}

// The two quotation marks and the dash take three UTF-8 bytes each and become two commas, a double
// quote and a hyphen, so 41 bytes shrink to 36. The length byte in the book counts the converted
// name.
TEST_F(AddressBook, ANameFromAUtf8TextIsStoredWithTheStandInsOfCodePage437) {
    startWith(
        "From: Redaktion \xE2\x80\x9EZeitgeist\xE2\x80\x9C \xE2\x80\x93 Leserbriefe "
        "<leser@example.de>\n\nHallo \xF0\x9F\x98\x80\n");
    terminal.key(kb::altA);  // "Aus Text"
    terminal.key(kb::enter);
    terminal.key(kb::esc);
    command(cmdAddressBook);
    EXPECT_TRUE(terminal.probesDone());
    EXPECT_EQ(test::readBytes(file("inet.adr")),
              bookWith("Redaktion ,,Zeitgeist\" - Leserbriefe", "leser@example.de"));
}

TEST_F(AddressBook, WithoutFromTheTextSaysSo) {
    startWith("Hallo\r\n");
    terminal.key(kb::altA);
    answer("Kein \"From:\" im Text gefunden.", kb::enter);
    terminal.key(kb::esc);
    command(cmdAddressBook);
    EXPECT_TRUE(terminal.probesDone());
    // Closing writes the book even when it has no entry.
    EXPECT_EQ(test::readBytes(file("inet.adr")), "\xF3\x03\x00\x00\x0A\x00\x05\x00\x00"s);
}

TEST_F(AddressBook, UnboundBookKeepsWhatAbbruchLeavesAndIgnoresTheTextButtons) {
    start();
    terminal.key(kb::altN);
    typeKeys("Zoe");
    terminal.key(kb::tab);
    typeKeys("z@x");
    terminal.key(kb::enter);
    terminal.key(kb::altN);
    terminal.key(kb::enter);  // both lines empty: nothing added
    terminal.key(kb::altN);
    typeKeys("Anna");
    terminal.key(kb::enter);
    terminal.probe([this] {
        // Name in 20 columns, two blanks, the address.
        EXPECT_NE(screen().find("Zoe                   z@x"), std::string::npos) << screen();
    });
    terminal.key(kb::altA);
    // With a text this key ends the book. Here the book must stay open, or the next key could not
    // remove Anna and she would be in the file.
    terminal.key(kb::altE);
    terminal.key(kb::altL);  // the focused first entry, Anna
    terminal.key(kb::esc);
    command(cmdAddressBook);
    EXPECT_TRUE(terminal.probesDone());
    EXPECT_EQ(test::readBytes(file("inet.adr")), bookWith("Zoe", "z@x"));
}

TEST_F(AddressBook, ChangeEditsTheFocusedEntryAndDoesNothingOnAnEmptyBook) {
    test::writeBytes(file("inet.adr"), bookWith("Zoe", "z@x"));
    start();
    terminal.key(kb::altD);
    terminal.key(kb::tab);
    // The typed address replaces z@x instead of being added to it.
    typeKeys("neu@x");
    terminal.key(kb::enter);
    terminal.key(kb::esc);
    command(cmdAddressBook);
    EXPECT_EQ(test::readBytes(file("inet.adr")), bookWith("Zoe", "neu@x"));

    test::writeBytes(file("inet.adr"), "\xF3\x03\x00\x00\x0A\x00\x05\x00\x00"s);
    // Without an entry altD must open no dialog: one would take the esc and leave the book open
    // with no key to close it.
    for (uint16_t key : {kb::altD, kb::altL, kb::esc}) terminal.key(key);
    command(cmdAddressBook);
    EXPECT_EQ(test::readBytes(file("inet.adr")), "\xF3\x03\x00\x00\x0A\x00\x05\x00\x00"s);
    EXPECT_TRUE(terminal.probesDone());
}

// A value longer than its field, or a name the book has, is said; the entry dialog stays open
// and nothing is cut or dropped unseen.
TEST_F(AddressBook, ATooLongValueOrATakenNameIsSaidAndTheEntryDialogStaysOpen) {
    test::writeBytes(file("inet.adr"), bookWith("Zoe", "z@x"));
    start();
    const struct {
        std::string name, address;
        const char* message;
    } cases[] = {
        {std::string(51, 'n'), "n@x", "Der Name ist zu lang: höchstens 50 Zeichen."},
        {"Neu", std::string(51, 'a'), "Die Adresse ist zu lang: höchstens 50 Zeichen."},
        {"Zoe", "neu@x", "Zoe steht schon im Adressbuch."},
    };
    for (const auto& c : cases) {
        terminal.key(kb::altN);
        typeKeys(c.name);
        terminal.key(kb::tab);
        typeKeys(c.address);
        terminal.key(kb::enter);
        answer(c.message, kb::enter);
        answer("Neue Adresse", kb::esc);
    }
    terminal.key(kb::esc);
    command(cmdAddressBook);
    EXPECT_TRUE(terminal.probesDone());
    EXPECT_EQ(test::readBytes(file("inet.adr")), bookWith("Zoe", "z@x"));
}

TEST_F(AddressBook, BookThatCannotBeWrittenIsReportedAndWrittenByALaterClose) {
    fs::create_directory(file("inet.adr"));  // not writable as a file, also for root
    start();
    addEntryAndClose("Zoe");
    answer("Fehler beim Schreiben der Datei inet.adr.", kb::enter);
    command(cmdAddressBook);
    EXPECT_TRUE(terminal.probesDone());

    fs::remove(file("inet.adr"));
    answer("Zoe", kb::esc);
    command(cmdAddressBook);
    EXPECT_TRUE(terminal.probesDone());
    EXPECT_EQ(test::readBytes(file("inet.adr")), bookWith("Zoe", ""));
}

// Entries added after the report are written; the damaged file is kept beside the book, and an
// earlier backup stays as it is.
TEST_F(AddressBook, DamagedBookIsKeptAsBackupAndTheNewBookIsWritten) {
    const std::string damaged = "\xF3\x03\x05\x00\x0A\x00\x05\x00\xF4\x03\x01x"s;
    test::writeBytes(file("inet.adr"), damaged);
    test::writeBytes(file("inet.adr.bak"), "alt");
    startWith("Hallo\r\n");
    answer("Gesichert als inet.adr.bak.1.", kb::enter);
    addEntryAndClose("Zoe");
    command(cmdAddressBook);
    EXPECT_TRUE(terminal.probesDone());
    EXPECT_EQ(test::readBytes(file("inet.adr")), bookWith("Zoe", ""));
    EXPECT_EQ(test::readBytes(file("inet.adr.bak.1")), damaged);
    EXPECT_EQ(test::readBytes(file("inet.adr.bak")), "alt");
    EXPECT_NE(app->desktop->current, nullptr) << "the program goes on";
}

// A damaged book that cannot be moved aside is never written over, neither when it is opened
// nor when it is closed. Here the backup's name is one byte too long for a path, which stops
// the move also for root; the book's own name still fits.
TEST_F(AddressBook, ADamagedBookThatCannotBeMovedAsideIsKept) {
    fs::path deep = home;
    while (deep.string().size() < 3850) deep /= std::string(200, 'd');
    deep /=
        std::string(4096 - 1 - 1 - std::string("inet.adr.bak").size() - deep.string().size(), 'd');
    fs::create_directories(deep);
    setenv("PELTO_HOME", deep.c_str(), 1);
    const std::string book = (deep / "inet.adr").string();
    ASSERT_EQ(book.size() + 4, 4096u);  // with ".bak" and its terminating zero, too long
    const std::string damaged = "\xF3\x03\x05\x00\x0A\x00\x05\x00\xF4\x03\x01x"s;
    test::writeBytes(book, damaged);
    startWith("Hallo\r\n");
    answer("Fehler beim Lesen der Datei inet.adr.", kb::enter);
    addEntryAndClose("Zoe");
    answer("Fehler beim Schreiben der Datei inet.adr.", kb::enter);
    command(cmdAddressBook);
    EXPECT_TRUE(terminal.probesDone());
    EXPECT_EQ(test::readBytes(book), damaged);
}

TEST_F(AddressBook, OptionsFileHoldingAnAddressListCountsAsMissing) {
    test::writeBytes(file("pelto.opt"), bookWith("Zoe", "z@x"));
    start();  // an unregistered type would end the program here
    EXPECT_EQ(options().optLineLength, 70);
}

}  // namespace
}  // namespace pelto
