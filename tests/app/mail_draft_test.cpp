// A reply draft as a mail program hands it over when the headers are edited in the editor.
#include <gtest/gtest.h>

#include <string>

#include "app/commands.hpp"
#include "app/message_helpers_fixture.hpp"
#include "editor/editor_commands.hpp"
#include "message/message_commands.hpp"
#include "platform/keys.hpp"
#include "spelling/dictionary.hpp"
#include "spelling/program_dictionary.hpp"

namespace pelto {
namespace {

using namespace std::string_literals;

// Read during static initialisation, before any test runs. A fixture that can't be opened gives an
// empty string, which shows up as the failed comparison at the start of the first test.
const std::string muttDraft = test::readBytes(std::string(PELTO_FIXTURES_DIR) + "/mutt-draft.txt");

// The blank after the colon of an empty header belongs to the expected bytes: the address book
// test searches for it and the reformatting test expects it back unchanged.
const std::string headerBlock =
    "From: Hans Muster <hans@example.de>\n"
    "To: Erika Mustermann <erika@example.org>\n"
    "Cc: \n"
    "Bcc: \n"
    "Subject: Re: Treffen am Donnerstag\n"
    "Reply-To: \n";

struct MailDraft : test::MessageHelpers {};

TEST_F(MailDraft, OpensWithTheHeaderBlockInTheHeaderColourAndTheCursorOnTheBody) {
    ASSERT_EQ(muttDraft.substr(0, headerBlock.size()), headerBlock);
    startWith(muttDraft);
    // The position is looked up in the editor's own text, not in the draft's bytes, because the
    // editor holds each line end as CR LF and so counts further than the file does.
    EXPECT_EQ(editor->cursor, static_cast<TextPos>(test::textOf(*editor).find("On Mon")));
    constexpr uint8_t normalEntry = 1, quoteEntry = 3, headerEntry = 4;
    // Six header lines, the blank separator, the "On Mon" line and the first quoted line. Only the
    // first column of each row is compared.
    const uint8_t rows[] = {headerEntry, headerEntry, headerEntry, headerEntry, headerEntry,
                            headerEntry, normalEntry, normalEntry, quoteEntry};
    for (int row = 0; row < static_cast<int>(std::size(rows)); ++row) {
        const Point p = editor->makeGlobal({0, row});
        EXPECT_EQ(terminal.cell(p.x, p.y).attr, editor->getColor(rows[row])) << row;
    }
}

TEST_F(MailDraft, ReformattingTheWholeReplyKeepsHeadersEmptyQuoteLinesAndTheSignature) {
    startWith(muttDraft);
    // The marked block takes in the headers too, so their unchanged return shows that the command
    // itself leaves them out.
    editor->setMarks(0, editor->textLength, false);
    command(cmdFormatText);
    command(cmdSave);
    EXPECT_EQ(test::readBytes(file("msg.txt")),
              headerBlock +
                  "\n"
                  "On Mon, Dec 14, 2026 at 06:00:00PM +0100, Erika Mustermann wrote:\n"
                  "> Hallo Hans,\n"
                  "> \n"
                  "> können wir uns am Donnerstag um 18 Uhr im Café „Zur Brücke“ \n"
                  "> treffen? Ich bringe die Unterlagen mit – die Rechnung über 45 € \n"
                  "> habe ich schon bezahlt.\n"
                  "> \n"
                  "> Viele Grüße Erika\n"
                  "> -- \n"
                  "> Erika Mustermann · Beispielweg 1 · 12345 Musterstadt\n");
}

TEST_F(MailDraft, TheAddressBookFillsTheToAndCcLinesOfTheBlock) {
    // The s suffix keeps the zero bytes inside the literal. Without it the string would end at the
    // first one.
    test::writeBytes(file("inet.adr"),
                     "\xF3\x03\x01\x00\x0A\x00\x05\x00\xF4\x03\x03Zoe\x0Fzoe@example.net\x00"s);
    startWith(muttDraft);
    // Keys are queued before the command, because the dialog reads them while command() is still
    // running.
    terminal.key(kb::altE);  // "Einfügen"
    command(cmdAddressBook);
    terminal.key(kb::altC);  // "Als Cc"
    command(cmdAddressBook);
    command(cmdSave);
    std::string expected = muttDraft;
    // The address and its closing ">" are 18 characters, so the insertion lands just before the
    // line end of the To line. For Cc, an offset of 4 lands behind the blank.
    expected.replace(expected.find("erika@example.org>\n") + 18, 0, ", zoe@example.net");
    expected.replace(expected.find("Cc: \n") + 4, 0, "zoe@example.net");
    EXPECT_EQ(test::readBytes(file("msg.txt")), expected);
}

TEST_F(MailDraft, SpellingAndLearningLeaveTheHeaderBlockAloneButTheSubject) {
    startWith("From: Hans Muster <hans@example.de>\nSubject: Re: AW: Trefen\n\nFehlr hier\n");
    // From the very top, the check has to pass the sender's name, the address and the "Re: AW:"
    // prefixes before it stops at "Trefen". The second command goes on from there into the body.
    editor->moveCursor(0, 0);
    const auto selected = [&] {
        return test::textOf(*editor).substr(editor->markStart, editor->markEnd - editor->markStart);
    };
    command(cmdSpellCheck);
    EXPECT_EQ(selected(), "Trefen");
    command(cmdSpellCheck);
    EXPECT_EQ(selected(), "Fehlr");
    editor->moveCursor(0, 0);
    terminal.key(kb::enter);  // the question before learning
    // Esc ends the walk once "Trefen" is learned. That is why "Fehlr", an ordinary word of the
    // body, is among the words that must be absent below, while the others there are absent
    // because they stand in the headers.
    terminal.key(kb::esc);    // read by the walk after the first word it learns
    terminal.key('x');        // closes the progress window
    terminal.key(kb::enter);  // the dictionary's figures
    command(cmdLearnText);
    EXPECT_TRUE(terminal.probesDone());
    EXPECT_TRUE(dictionary().Contains("Trefen"));
    for (const char* word : {"From", "Muster", "hans", "example", "Subject", "Re", "AW", "Fehlr"})
        EXPECT_FALSE(dictionary().Contains(word)) << word;
}

}  // namespace
}  // namespace pelto
