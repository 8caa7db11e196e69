/*
 * Feeds command and key events to an editor whose text is the character set laid out as a table,
 * and checks where its cursor goes and what it types into a second editor. The fixture builds a
 * fresh pair for each test, the table holding a pointer to its target. Events go in through one
 * helper that tells whether the table used them up, and expected cursor positions are worked out
 * from character codes. The last test swaps the table's text for a page of characters outside
 * CP437 and redirects the table to a UTF-8 target.
 */
#include "message/char_table.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/editor_commands.hpp"
#include "platform/keys.hpp"

namespace pelto {
namespace {

std::string textOf(const Editor& editor) {
    std::string out(static_cast<size_t>(editor.textLength), '\0');
    // copyOut takes the first and the last position, both included, hence the minus one.
    editor.copyOut(out.data(), 0, editor.textLength - 1);
    return out;
}

// Cell of a code: row (code - 32) / 32, column (code - 32) % 32; rows are 34 bytes apart.
TextPos cellOf(int code) {
    // A row is 32 characters plus CR LF, which makes 34. Code 67 is row 1, column 3, so 34 + 3 =
    // 37; code 255 is row 6, column 31, so 204 + 31 = 235, the last position of the text.
    return (code - 32) / 32 * 34 + (code - 32) % 32;
}

struct CharTable : ::testing::Test {
    Editor target{Rect(0, 0, 40, 10), nullptr, nullptr, nullptr, 1024};
    // Declared behind the target it points to, so it is destroyed first.
    CharTableEditor table{Rect(0, 0, 32, 7), &target};

    CharTable() { target.initStore(); }
    void setTarget(const std::string& text, TextPos cursor) {
        // Marking the whole old text makes the insertion replace it, so one test can run many
        // cases on the same editor.
        target.setMarks(0, target.textLength, false);
        target.insertText(text.data(), static_cast<uint16_t>(text.size()), false);
        target.moveCursor(cursor, 0);
    }
    bool send(Event e) {
        table.handleEvent(e);
        // A handled event comes back as evNothing. The event is a copy, so this result is the only
        // way a caller learns of it.
        return e.what == evNothing;
    }
};

TEST_F(CharTable, HoldsTheCodes32To255InSevenRowsOf32) {
    std::string expected;
    for (int code = 32; code <= 255; ++code) {
        expected += static_cast<char>(code);
        // Rows end at codes 63, 95 and so on up to 223; the last row has no line break behind it.
        if (code % 32 == 31 && code != 255) expected += "\r\n";
    }
    EXPECT_EQ(textOf(table), expected);
    // Seven rows of 32 characters and six line breaks of two: 224 + 12 = 236.
    EXPECT_EQ(table.textLength, 236);
    EXPECT_EQ(table.cursor, 0);
}

TEST_F(CharTable, CursorMovesOnlyInsideTheTable) {
    const struct {
        TextPos from;
        uint16_t command;
        TextPos to;
    } cases[] = {
        {cellOf(63), cmdCharRight, cellOf(63)},  // column 31
        {cellOf(62), cmdCharRight, cellOf(63)},
        {cellOf(64), cmdCharLeft, cellOf(64)},  // column 0
        {cellOf(65), cmdCharLeft, cellOf(64)},
        {cellOf(230), cmdLineDown, cellOf(230)},  // row 6
        {cellOf(35), cmdLineDown, cellOf(67)},
        {cellOf(37), cmdLineUp, cellOf(32)},  // row 0: its first cell
        {cellOf(70), cmdLineUp, cellOf(38)},
        {cellOf(70), cmdLineStart, cellOf(64)},
        {cellOf(70), cmdLineEnd, cellOf(95)},
        {cellOf(100), cmdTextStart, cellOf(32)},
        {cellOf(100), cmdTextEnd, cellOf(255)},
    };
    for (const auto& c : cases) {
        // Each case starts from its own cell, so a wrong move in one doesn't shift the next.
        table.moveCursor(c.from, 0);
        // A move that is refused at the edge still counts as handled. From code 63, at position
        // 31, one step right would land on the CR at 32, so the cursor stays.
        EXPECT_TRUE(send(Event::command(c.command))) << c.command;
        EXPECT_EQ(table.cursor, c.to) << c.command << " from " << c.from;
    }
}

TEST_F(CharTable, EditingCommandsPassAndChangeNothing) {
    table.moveCursor(cellOf(70), 0);
    for (uint16_t command : {cmdBackSpace, cmdDelChar, cmdWordRight, cmdPageDown, cmdCut})
        EXPECT_FALSE(send(Event::command(command))) << command;
    EXPECT_EQ(table.cursor, cellOf(70));
    EXPECT_EQ(table.textLength, 236);
}

TEST_F(CharTable, TypedCharacterMovesToItsCellAndControlKeysPass) {
    const struct {
        uint16_t key;
        TextPos to;
    } cases[] = {{'A', cellOf(65)}, {0xFF, cellOf(255)}, {' ', cellOf(32)}, {0x84, cellOf(0x84)}};
    for (const auto& c : cases) {
        EXPECT_TRUE(send(Event::keyDown(c.key))) << c.key;
        EXPECT_EQ(table.cursor, c.to) << c.key;
        // Integer division by the row length gives the row: 'A' is at position 35, and 35 / 34 =
        // 1.
        EXPECT_EQ(table.cursorLine, (c.to) / 34) << c.key;
    }
    // The low bytes 0x1B and 0x09 lie below 32, where the table has no cell.
    EXPECT_FALSE(send(Event::keyDown(0x011B)));  // Esc reaches the dialog
    EXPECT_FALSE(send(Event::keyDown(0x0F09)));  // Tab likewise
}

TEST_F(CharTable, InsertingTypesTheCharacterIntoTheTarget) {
    const struct {
        const char* text;
        TextPos cursor;
        bool overwrite;
        const char* expected;
    } cases[] = {
        {"xy\r\nz", 0, false, " xy\r\nz"},
        {"xy\r\nz", 0, true, " y\r\nz"},
        // At a line end overwrite inserts before the line break.
        {"xy\r\nz", 2, true, "xy \r\nz"},
        {"xy\r\nz", 5, true, "xy\r\nz "},
        {"", 0, true, " "},
    };
    for (const auto& c : cases) {
        setTarget(c.text, c.cursor);
        target.overwrite = c.overwrite;
        // The table's cursor has not moved since construction, so the character typed is the one
        // in the first cell, the space.
        EXPECT_TRUE(send(Event::command(cmdNewLine)));
        EXPECT_EQ(textOf(target), c.expected) << c.text << " at " << c.cursor;
        EXPECT_EQ(target.cursor, c.cursor + 1);
    }
}

TEST_F(CharTable, MarkedTextStaysAndSeveralCharactersFollowEachOther) {
    setTarget("abc", 0);
    // The marks cover "ab" with the cursor at their end. The typed characters go in at position 2,
    // behind "ab", instead of replacing it.
    target.setMarks(0, 2, false);
    for (uint16_t key : {0x58, 0xE1}) {  // X, ß
        send(Event::keyDown(key));
        send(Event::command(cmdNewLine));
    }
    EXPECT_EQ(textOf(target),
              "abX\xE1"
              "c");
    EXPECT_FALSE(target.hasMarked());
}

TEST_F(CharTable, PageDownOffersTheCharactersCp437LacksAndEachTextGetsThemInItsForm) {
    EXPECT_TRUE(send(Event::keyDown(kb::pgDn)));
    const std::vector<char32_t> page = {U'\u201E', U'\u201C', U'\u201A', U'\u2018', U'\u2013',
                                        U'\u2014', U'\u2026', U'\u20AC', U'\u2022'};
    std::vector<char32_t> shown;
    for (const ForeignChar& c : table.foreignIn(0, table.textLength)) shown.push_back(c.code);
    EXPECT_EQ(shown, page);  // „ “ ‚ ‘ – — … € •

    // The euro sign, eighth on the page: a CP437 text gets "EUR".
    for (int i = 0; i < 7; ++i) send(Event::command(cmdCharRight));
    // Seven steps from position 0 reach position 7, the euro sign. This target is no UTF-8 text,
    // so it takes the three letters in place of one character.
    setTarget("5 ", 2);
    send(Event::command(cmdNewLine));
    EXPECT_EQ(textOf(target), "5 EUR");

    struct Utf8Target : Editor {
        using Editor::Editor;
        bool utf8Text() const override { return true; }
    } utf8{Rect(0, 0, 40, 10), nullptr, nullptr, nullptr, 1024};
    utf8.initStore();
    // Only the target changes; the table's cursor is still on the euro sign, so the next insertion
    // sends the same character.
    table.target = &utf8;
    send(Event::command(cmdNewLine));
    EXPECT_EQ(utf8.foreignIn(0, utf8.textLength), (std::vector<ForeignChar>{{0, U'\u20AC'}}));

    // The last character is the end of the page; PgUp brings the table back.
    send(Event::command(cmdCharRight));
    // The first step goes from 7 to 8, the last of the nine characters; this one has nowhere to go
    // and leaves the cursor at 8.
    send(Event::command(cmdCharRight));
    EXPECT_EQ(table.cursor, 8);
    EXPECT_TRUE(send(Event::keyDown(kb::pgUp)));
    EXPECT_EQ(table.textLength, 236);
    EXPECT_FALSE(table.holdsForeign());
}

}  // namespace
}  // namespace pelto
