/*
 * Drives the find, replace and quote dialogs of a running program and checks the marks, text,
 * histories and options they leave behind. A dialog reads its keys while the command that opened
 * it is still running, so a test first queues probes and keys on the terminal and only then sends
 * the command. A probe runs when the next key is read, at which point the dialog is on the screen.
 * The closing probesDone() checks catch a probe that was queued but not reached.
 */
#include "app/find_dialogs.hpp"

#include <string>

#include "app/app_fixture.hpp"
#include "app/edit_window.hpp"
#include "editor/editor_commands.hpp"
#include "framework/history_block.hpp"
#include "message/mail_editor.hpp"
#include "message/message_commands.hpp"
#include "platform/cp437.hpp"
#include "platform/keys.hpp"

namespace pelto {
namespace {

struct FindDialogs : test::AppFixture {
    MailEditor* editor = nullptr;

    // The histories, search strings and editor options are global and outlive the fixture. Without
    // this reset one test's search text or case option would turn up in the next test's dialog.
    ~FindDialogs() override {
        historyBlock().clear();
        findString.clear();
        replaceString.clear();
        editorOptions = efPromptOnReplace;
    }
    // The length is cast to uint16_t, so the text must stay below 65536 bytes. The empty mark at 0
    // leaves nothing selected for the test to start with.
    void openWith(const std::string& text) {
        start();
        editor = openEditWindow(*app, "")->editor;
        editor->insertText(text.data(), static_cast<uint16_t>(text.size()), false);
        editor->setMarks(0, 0, false);
    }
    std::string text() const {
        std::string out(editor->textLength, '\0');
        // The last argument is the position of the last character, not one past it.
        editor->copyOut(out.data(), 0, editor->textLength - 1);
        return out;
    }
    void typeKeys(std::string_view cp437Text) {
        // The cast keeps bytes from 0x80 up from being sign-extended into other key codes.
        for (char c : cp437Text) terminal.key(static_cast<uint8_t>(c));
    }
    void command(uint16_t cmd) {
        Event e = Event::command(cmd);
        // Returns only when the dialog has closed, so the keys that close it must already be
        // queued.
        app->handleEvent(e);
        test::pump(*app, terminal);
    }
    // The screen row that shows the text, or -1.
    int rowShowing(std::string_view utf8) const {
        // Screen rows hold CP437 bytes, so the UTF-8 text is converted before it is compared.
        const std::string wanted = cp437::fromUtf8(utf8);
        for (int y = 0; y < 25; ++y)
            if (terminal.rowText(y).find(wanted) != std::string::npos) return y;
        return -1;
    }
    // The first characters of the quote dialog's input line: the label's text starts one column
    // into its bounds at dialog column 2, the line's text one column into its bounds at 20.
    std::string quoteField() const {
        const int row = rowShowing("Quote-Zeichen");
        if (row < 0) return "";
        const std::string text = terminal.rowText(row);
        // A row has one byte per column, so an index is a column. With the label found at column
        // 20, the dialog starts at 20 - 3 = 17 and the field's text at 17 + 21 = 38.
        return text.substr(text.find("Quote-Zeichen") - 3 + 21, 3);
    }
};

TEST_F(FindDialogs, FindDialogSearchesWithItsOptionsAndKeepsTheTextInHistoryTen) {
    openWith("Wort wort");
    terminal.probe([this] {
        EXPECT_NE(rowShowing("Text suchen"), -1);
        EXPECT_NE(rowShowing("Groß-/Kleinschreib."), -1);
        EXPECT_NE(rowShowing("Nur ganze Wörter"), -1);
    });
    typeKeys("wort");
    terminal.key(kb::altI);  // case-sensitive
    terminal.key(kb::enter);
    command(cmdFind);
    // The "Wort" at 0 differs in case and is passed over; the match is the second word, 5 to 9.
    EXPECT_EQ(editor->markStart, 5);
    EXPECT_EQ(editor->markEnd, 9);
    EXPECT_EQ(editorOptions, efPromptOnReplace | efCaseSensitive);
    EXPECT_EQ(historyBlock().entry(findHistory, 0), "wort");
    EXPECT_TRUE(terminal.probesDone());
}

TEST_F(FindDialogs, ReplaceDialogAsksForEachOccurrenceAndKeepsBothHistories) {
    openWith("ab ab ab");
    terminal.probe([this] { EXPECT_NE(rowShowing("Text ersetzen"), -1); });
    typeKeys("ab");
    terminal.key(kb::tab);
    typeKeys("X");
    terminal.key(kb::enter);
    // Queued behind the Enter that closes the replace dialog, so it looks at the question that
    // follows.
    terminal.probe([this] { EXPECT_NE(rowShowing("Dieses Vorkommen ersetzen?"), -1); });
    terminal.key('j');
    command(cmdReplace);
    // Replace-all is off: one occurrence is handled.
    EXPECT_EQ(text(), "X ab ab");
    EXPECT_EQ(historyBlock().entry(findHistory, 0), "ab");
    EXPECT_EQ(historyBlock().entry(replaceHistory, 0), "X");
    // F7 repeats the replace with its question: No skips, Yes replaces the next one.
    terminal.key('n');
    command(cmdSearchAgain);
    EXPECT_EQ(text(), "X ab ab");
    // The refused "ab" at 2 stays behind the search, so this Yes reaches the one at 5.
    terminal.key('j');
    command(cmdSearchAgain);
    EXPECT_EQ(text(), "X ab X");
    EXPECT_TRUE(terminal.probesDone());
}

TEST_F(FindDialogs, NotFoundIsSaid) {
    openWith("abc");
    // Set directly, so that the repeated search has a text without the dialog having run.
    findString = "zz";
    terminal.probe([this] { EXPECT_NE(rowShowing("Suchtext wurde nicht gefunden."), -1); });
    terminal.key(kb::enter);
    command(cmdSearchAgain);
    EXPECT_TRUE(terminal.probesDone());
}

TEST_F(FindDialogs, TheReplacementQuestionStandsAtTheTopUnlessTheCursorIsUnderIt) {
    start();
    // Desktop rows 1 .. 7 are screen rows 2 .. 8; moved down, the box ends two rows above the
    // desktop's bottom (screen row 23).
    const struct {
        // At the top the box covers screen rows 2 to 8. A cursor in row 8 is still under it and
        // moves it down, while row 9 is just clear of it.
        int cursorRow;
        int firstRow;
        int lastRow;
    } cases[] = {{20, 2, 8}, {9, 2, 8}, {8, 15, 21}, {2, 15, 21}};
    for (const auto& c : cases) {
        terminal.probe([this, c] {
            const int row = rowShowing("Dieses Vorkommen ersetzen?");
            EXPECT_GE(row, c.firstRow) << c.cursorRow;
            EXPECT_LE(row, c.lastRow) << c.cursorRow;
        });
        terminal.key(kb::esc);
        EXPECT_EQ(askReplaceOccurrence(Point{10, c.cursorRow}), cmdCancel);
    }
    EXPECT_TRUE(terminal.probesDone());
}

TEST_F(FindDialogs, QuoteOffersTheDefaultStringEveryTimeAndIsEnabledByAMark) {
    openWith("eins\r\nzwei\r\n");
    EXPECT_FALSE(View::commandEnabled(cmdQuote));
    EXPECT_FALSE(View::commandEnabled(cmdFormatText));
    // The mark covers "eins" and its CR LF, six characters, so only the first line is quoted.
    editor->setMarks(0, 6, false);
    editor->drawView();
    EXPECT_TRUE(View::commandEnabled(cmdQuote));
    EXPECT_TRUE(View::commandEnabled(cmdFormatText));

    terminal.probe([this] { EXPECT_EQ(quoteField(), " > "); });
    // Typing replaces the offered " > ", which is why the result has no trace of it.
    typeKeys("Erika> ");
    terminal.key(kb::enter);
    command(cmdQuote);
    EXPECT_EQ(text(), "Erika> eins\r\nzwei\r\n");

    editor->setMarks(0, 6, false);
    // The default is back although "Erika> " was entered last; Esc then leaves the text as it was.
    terminal.probe([this] { EXPECT_EQ(quoteField(), " > "); });
    terminal.key(kb::esc);
    command(cmdQuote);
    EXPECT_EQ(text(), "Erika> eins\r\nzwei\r\n");
    EXPECT_TRUE(terminal.probesDone());
}

}  // namespace
}  // namespace pelto
