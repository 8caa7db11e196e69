#include <gtest/gtest.h>

#include <string>

#include "editor_fixture.hpp"
#include "platform/keys.hpp"

namespace pelto {

namespace {
using EditorView = test::EditorFixture;
using test::headerAttr;
using test::normalAttr;
using test::quoteAttr;
using test::selectedAttr;
}  // namespace

TEST_F(EditorView, LinesTakeNormalQuoteAndHeaderColours) {
    load(
        "ab>cd\r\n"           // ">" third: quote
        "1234567>x\r\n"       // first ">" eighth: normal
        "\x01> From: a\r\n"   // byte 1 first: header, despite the ">"
        "> q\r\n\r\n> q\r\n"  // an empty line inside a quoted block: normal
        "\ttab|");
    run();
    const struct {
        int row;
        uint8_t attr;
    } rows[] = {{0, quoteAttr},  {1, normalAttr}, {2, headerAttr}, {3, quoteAttr},
                {4, normalAttr}, {5, quoteAttr},  {6, normalAttr}, {7, normalAttr}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.row);
        // The colour runs past the line end to the edge of the view.
        EXPECT_EQ(editorCell(0, r.row).attr, r.attr);
        EXPECT_EQ(editorCell(editor->size.x - 1, r.row).attr, r.attr);
    }
    EXPECT_EQ(editorRow(0).substr(0, 6), "ab>cd ");
    EXPECT_EQ(editorCell(0, 2).ch, 1);
    EXPECT_EQ(editorCell(0, 6).ch, 9);  // a tab shows as its glyph
    EXPECT_EQ(editorCell(3, 6).ch, 'b');
}

TEST_F(EditorView, SelectionColoursOnlyTheSelectedCells) {
    // From "c" of the first line to the very start of the third line.
    load("ab[cd\r\n\r\n|]ef\r\n> gh");
    run();
    const int last = editor->size.x - 1;
    const struct {
        int x, y;
        uint8_t attr;
    } cells[] = {
        {1, 0, normalAttr},      {2, 0, selectedAttr},    {3, 0, selectedAttr},
        {last, 0, selectedAttr},  // the CR is selected: the rest of the row too
        {0, 1, selectedAttr},    {last, 1, selectedAttr},  // an empty selected line
        {0, 2, normalAttr},      {last, 2, normalAttr},    // ends at its very start
    };
    for (const auto& c : cells) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(editorCell(c.x, c.y).attr, c.attr);
    }
    // Inside a quote line the selection keeps its own colour.
    editor->setMarks(12, 13, false);
    run();
    EXPECT_EQ(editorCell(0, 3).attr, selectedAttr);
    EXPECT_EQ(editorCell(1, 3).attr, quoteAttr);
}

// Marked words drawn beside a selection: their selected letters keep the selection's colour, the
// others are underlined in the marks' colour; the word the cursor stands in stays plain.
TEST_F(EditorView, MarkedWordsGiveWayToTheSelectionAndTheCursor) {
    // "falsh" (0..5) before the selection, which ends inside "flasch" (15..21).
    load("falsh ist|[ hier fl]asch");
    editor->wordMarks.assign(0, editor->textLength, {{0, 5}, {15, 21}});
    editor->drawView();
    run();
    const struct {
        int x;
        bool underlined;
        bool selected;
    } cells[] = {{0, true, false},  {4, true, false},  {5, false, false}, {8, false, false},
                 {9, false, true},  {15, false, true}, {16, false, true}, {17, true, false},
                 {20, true, false}, {21, false, false}};
    for (const auto& c : cells) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(editorCell(c.x, 0).underline, c.underlined);
        EXPECT_EQ(editorCell(c.x, 0).attr == selectedAttr, c.selected);
    }
    // Unselected, both are marked but the one the cursor stands right behind.
    editor->setMarks(21, 21, false);
    editor->drawView();
    run();
    for (int x = 0; x < 5; ++x) EXPECT_TRUE(editorCell(x, 0).underline) << x;
    for (int x = 15; x < 21; ++x) EXPECT_FALSE(editorCell(x, 0).underline) << x;
}

TEST_F(EditorView, LongLinesAreShownWhereverTheCursorGoes) {
    std::string line;
    for (int i = 0; i < 400; ++i) line += static_cast<char>('a' + i % 26);
    load("|" + line);
    run();
    // The scroll bar spans the usual 150 columns until the view goes further.
    EXPECT_EQ(window->hScroll->maxValue, 150 - editor->size.x);
    editor->setMarks(300, 300, false);
    editor->followCursor(false);
    run();
    // Column 300 is in sight with the cursor on it, and the row shows the line's characters.
    const Point cursor = terminal.cursorPosition();
    EXPECT_EQ(cursor, screenOf(300 - editor->scrollCol, 0));
    EXPECT_EQ(editorCell(300 - editor->scrollCol, 0).ch, line[300]);
    EXPECT_EQ(editorRow(0), line.substr(editor->scrollCol, editor->size.x));
    EXPECT_EQ(window->hScroll->value, editor->scrollCol);
    EXPECT_GT(window->hScroll->maxValue, editor->scrollCol);
    EXPECT_LT(window->hScroll->maxValue, 400);
    // Typing at the end of the line (without word wrap) keeps the cursor in sight.
    editor->wrapColumn = 0;
    press(kb::end);
    terminal.pushText("xyz");
    run();
    EXPECT_EQ(terminal.cursorPosition(), screenOf(402 - editor->scrollCol + 1, 0));
    EXPECT_EQ(editorCell(402 - editor->scrollCol, 0).ch, 'z');
}

TEST_F(EditorView, ForeignCharactersTakeOneColumnEachInTheLinesColours) {
    // "> 5 € „x“" as a quote line; below it a real "■" beside an emoji.
    load("|> 5 \xFE \xFEx\xFE\r\n\xFE\xFE");
    editor->setForeignChars({{4, U'€'}, {6, U'„'}, {8, U'“'}, {12, U'😀'}});
    run();
    const struct {
        int x, y;
        uint8_t ch;
        char32_t foreign;
    } cells[] = {{2, 0, '5', 0},     {4, 0, 0xFE, U'€'}, {5, 0, ' ', 0},
                 {6, 0, 0xFE, U'„'}, {7, 0, 'x', 0},     {8, 0, 0xFE, U'“'},
                 {9, 0, ' ', 0},     {0, 1, 0xFE, 0},    {1, 1, 0xFE, U'😀'}};
    for (const auto& c : cells) {
        EXPECT_EQ(editorCell(c.x, c.y).ch, c.ch) << c.x << "," << c.y;
        EXPECT_EQ(editorCell(c.x, c.y).foreign, c.foreign) << c.x << "," << c.y;
    }
    EXPECT_EQ(editorCell(4, 0).attr, quoteAttr);
    editor->setMarks(4, 5, false);
    run();
    EXPECT_EQ(editorCell(4, 0).attr, selectedAttr);
    EXPECT_EQ(editorCell(4, 0).foreign, U'€');
    // Scrolled sideways, each one stays with its column.
    editor->scrollView(3, 0);
    run();
    EXPECT_EQ(editorCell(1, 0).foreign, U'€');
    EXPECT_EQ(editorCell(5, 0).foreign, U'“');
}

TEST_F(EditorView, TypingWrapsScrollsAndShowsPosition) {
    editor->wrapColumn = 20;
    // Twenty-five lines of five words: more than the 21 rows of the view.
    std::string typed;
    for (int i = 0; i < 25; ++i) typed += "eins zwei drei vier fuenf ";
    terminal.pushText(typed);
    run();
    EXPECT_GT(editor->lineCount, editor->size.y);
    EXPECT_EQ(editor->scrollLine, editor->cursorLine - editor->size.y + 1);
    // Every line stays within the line length plus its trailing space.
    for (int row = 0; row < editor->size.y; ++row) {
        const std::string text = editorRow(row);
        EXPECT_EQ(text.find_last_not_of(' ') < 20, true) << row << ": " << text;
    }
    // The cursor's row and column on the screen, and the indicator on the frame.
    const Point cursorAt = screenOf(editor->cursorCol, editor->size.y - 1);
    EXPECT_EQ(terminal.cursorPosition(), cursorAt);
    const std::string position =
        std::to_string(editor->cursorLine + 1) + ":" + std::to_string(editor->cursorCol + 1);
    const Point ind = window->indicator->makeGlobal({0, 0});
    EXPECT_NE(terminal.text(ind.x, ind.y, 14).find(position), std::string::npos);
    EXPECT_EQ(terminal.cell(ind.x, ind.y).ch, 15);  // modified
}

TEST_F(EditorView, TypingInALineRedrawsOnlyThatLine) {
    load("ab|\r\ncd");
    run();
    terminal.writeCells(screenOf(0, 1).x, screenOf(0, 1).y, std::vector<Cell>{{'#', 1}}.data(), 1);
    terminal.pushText("x");
    run();
    EXPECT_EQ(editorRow(0).substr(0, 3), "abx");
    EXPECT_EQ(editorCell(0, 1).ch, '#');  // the other line was left alone
}

TEST_F(EditorView, PageDownAndJumpsCentreTheCursor) {
    std::string text;
    for (int i = 0; i < 100; ++i) text += "line " + std::to_string(i) + "\r\n";
    load("|" + text);
    const int h = editor->size.y;
    press(kb::pgDn);
    run();
    EXPECT_EQ(editor->cursorLine, h - 1);
    EXPECT_EQ(editor->scrollLine, 0);  // still in view: scrolled only as needed
    press(kb::ctrlPgDn);
    run();
    EXPECT_EQ(editor->cursorLine, 100);
    EXPECT_EQ(editor->scrollLine, 101 - h);  // centring stops at the last page
    press(kb::ctrlPgUp);
    run();
    EXPECT_EQ(editor->scrollLine, 0);
    editor->setMarks(editor->moveLines(0, 60), editor->moveLines(0, 60), false);
    editor->scrollView(0, 0);
    press(kb::down);  // the cursor is out of sight: its line comes to the middle
    run();
    EXPECT_EQ(editor->scrollLine, 61 - h / 2);
    EXPECT_EQ(editorRow(h / 2).substr(0, 8), "line 61 ");
}

// A jump that scrolls both ways at once: the view takes each new value of both scroll bars, not
// the old one of the second while the first tells of its own.
TEST_F(EditorView, AJumpToALongLastLineScrollsBothWays) {
    std::string text;
    for (int i = 0; i < 100; ++i) text += "line " + std::to_string(i) + "\r\n";
    const std::string last(120, 'x');
    load("|" + text + last);
    const int h = editor->size.y;
    press(kb::ctrlPgDn);
    run();
    EXPECT_EQ(editor->cursorLine, 100);
    EXPECT_EQ(editor->scrollLine, 101 - h);
    EXPECT_EQ(window->vScroll->value, 101 - h);
    EXPECT_GT(editor->scrollCol, 0);
    EXPECT_EQ(terminal.cursorPosition(), screenOf(120 - editor->scrollCol, h - 1));
    EXPECT_EQ(editorRow(h - 1).substr(0, 120 - editor->scrollCol), last.substr(editor->scrollCol));
}

TEST_F(EditorView, MouseClickDragAndDoubleClick) {
    load("|first line\r\nsecond line\r\nthird line");
    run();
    using K = TerminalEvent::Kind;
    const Point a = screenOf(2, 0);
    const Point b = screenOf(3, 1);
    terminal.pushMouse(K::mouseDown, a.x, a.y);
    terminal.pushMouse(K::mouseMove, b.x, b.y);
    terminal.pushMouse(K::mouseUp, b.x, b.y);
    run();
    EXPECT_EQ(marked(), "fi[rst line\r\nsec|]ond line\r\nthird line");
    EXPECT_EQ(editorCell(2, 0).attr, selectedAttr);

    // A double click selects its line; dragging on extends by whole lines.
    app.doubleClickTime = std::chrono::hours(1);
    const Point c = screenOf(4, 1);
    const Point d = screenOf(1, 2);
    terminal.pushMouse(K::mouseDown, c.x, c.y);
    terminal.pushMouse(K::mouseUp, c.x, c.y);
    terminal.pushMouse(K::mouseDown, c.x, c.y);
    terminal.pushMouse(K::mouseUp, c.x, c.y);
    run();
    EXPECT_EQ(marked(), "first line\r\n[second line\r\n|]third line");
    terminal.pushMouse(K::mouseDown, c.x, c.y);
    terminal.pushMouse(K::mouseUp, c.x, c.y);
    terminal.pushMouse(K::mouseDown, c.x, c.y);
    terminal.pushMouse(K::mouseMove, d.x, d.y);
    terminal.pushMouse(K::mouseUp, d.x, d.y);
    run();
    EXPECT_EQ(marked(), "first line\r\n[second line\r\nthird line|]");

    // Shift+click extends the selection from its anchor.
    app.doubleClickTime = std::chrono::milliseconds(0);
    editor->setMarks(1, 1, false);
    const Point e = screenOf(5, 0);
    terminal.pushMouse(K::mouseDown, e.x, e.y);
    terminal.pushMouse(K::mouseUp, e.x, e.y);
    run();
    terminal.pushKey(kb::right, kb::leftShift);
    run();
    EXPECT_EQ(marked(), "first[ |]line\r\nsecond line\r\nthird line");
}

}  // namespace pelto
