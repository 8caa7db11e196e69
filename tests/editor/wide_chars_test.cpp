// Wide characters and marks on the screen: drawn over their cells, stepped over as one.

#include <gtest/gtest.h>

#include <clocale>
#include <span>
#include <string>

#include "editor/paragraph_format.hpp"
#include "foreign_text.hpp"
#include "platform/grapheme_clusters.hpp"
#include "platform/keys.hpp"

namespace pelto {
namespace {

// Widths come from the character type, as under the program's UTF-8 terminal.
struct Utf8Locale {
    std::string saved = std::setlocale(LC_CTYPE, nullptr);
    Utf8Locale() { std::setlocale(LC_CTYPE, "C.UTF-8"); }
    ~Utf8Locale() { std::setlocale(LC_CTYPE, saved.c_str()); }
};

struct WideChars : test::EditorFixtureOf<test::Utf8Editor> {
    Utf8Locale locale;
    // a 日 本 😀 e+U+0301 tab z: bytes a(0) 日(1) 本(2) 😀(3) e(4) mark(5) tab(6) z(7).
    static constexpr const char* line =
        "a\xE6\x97\xA5\xE6\x9C\xAC\xF0\x9F\x98\x80"
        "e\xCC\x81\tz";

    void show() {
        editor->drawView();
        app.redrawAll();
        run();
    }

    void clickAt(int column) {
        const Point p = screenOf(column, 0);
        terminal.pushMouse(TerminalEvent::Kind::mouseDown, p.x, p.y);
        terminal.pushMouse(TerminalEvent::Kind::mouseUp, p.x, p.y);
        run();
    }

    // Steps right from the line's start, where each step must reach the next text position and
    // screen column, then back left through the same positions.
    void stepRightAndBack(std::span<const int> positions, std::span<const int> columns) {
        const int n = static_cast<int>(positions.size());
        for (int i = 0; i < n; ++i) {
            press(kb::right);
            run();
            EXPECT_EQ(editor->cursor, positions[i]) << i;
            EXPECT_EQ(editor->cursorCol, columns[i]) << i;
            EXPECT_EQ(terminal.cursorPosition(), screenOf(columns[i], 0)) << i;
        }
        for (int i = n - 2; i >= 0; --i) {
            press(kb::left);
            run();
            EXPECT_EQ(editor->cursor, positions[i]) << i;
        }
    }
};

TEST_F(WideChars, EachCharacterTakesItsCellsOnTheScreen) {
    test::loadMarkedUtf8(*editor, std::string("|") + line);
    show();
    const struct {
        int x;
        uint8_t ch;
        char32_t foreign;
        char32_t mark;
    } cells[] = {
        {0, 'a', 0, 0},
        {1, 0xFE, U'日', 0},
        {2, ' ', wideRightHalf, 0},
        {3, 0xFE, U'本', 0},
        {4, ' ', wideRightHalf, 0},
        {5, 0xFE, U'😀', 0},
        {6, ' ', wideRightHalf, 0},
        {7, 'e', 0, 0x0301},
        {8, '\t', 0, 0},
        {9, 'z', 0, 0},
        {10, ' ', 0, 0},
    };
    for (const auto& c : cells) {
        const Cell cell = editorCell(c.x, 0);
        EXPECT_EQ(cell.ch, c.ch) << c.x;
        EXPECT_EQ(cell.foreign, c.foreign) << c.x;
        EXPECT_EQ(cell.mark, c.mark) << c.x;
    }
}

// Inside a run of wide characters too, a mark joins the one before it and takes no cell.
TEST_F(WideChars, AMarkJoinsTheWideCharacterBeforeIt) {
    test::loadMarkedUtf8(*editor, "|\xE6\x97\xA5\xCC\x81\xE6\x9C\xAC\xF0\x9F\x98\x80x");
    show();
    const struct {
        int x;
        char32_t foreign;
        char32_t mark;
    } cells[] = {
        {0, U'日', 0x0301}, {1, wideRightHalf, 0}, {2, U'本', 0}, {3, wideRightHalf, 0},
        {4, U'😀', 0},       {5, wideRightHalf, 0}, {6, 0, 0},
    };
    for (const auto& c : cells) {
        EXPECT_EQ(editorCell(c.x, 0).foreign, c.foreign) << c.x;
        EXPECT_EQ(editorCell(c.x, 0).mark, c.mark) << c.x;
    }
    EXPECT_EQ(editorCell(6, 0).ch, 'x');
}

TEST_F(WideChars, TheCursorStepsOverEachCharacterAsOne) {
    test::loadMarkedUtf8(*editor, std::string("|") + line);
    show();
    // After each step right: the text position and the screen column.
    const int positions[] = {1, 2, 3, 4, 6, 7, 8};
    const int columns[] = {1, 3, 5, 7, 8, 9, 10};
    stepRightAndBack(positions, columns);
    // Deleting the accented letter takes its mark with it.
    press(kb::right);
    press(kb::right);
    press(kb::right);
    press(kb::del);
    run();
    EXPECT_EQ(test::markedTextUtf8(*editor), "a\xE6\x97\xA5\xE6\x9C\xAC\xF0\x9F\x98\x80|\tz");
}

// Emoji sequences are one character each: a family joined by U+200D, a flag, a skin tone.
TEST_F(WideChars, AnEmojiSequenceIsOneCharacterOnTheScreenAndUnderTheKeys) {
    const std::string family =
        "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7";
    const std::string flag = "\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA";
    const std::string thumb = "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD";
    test::loadMarkedUtf8(*editor, "|a" + family + "b" + flag + "c" + thumb + "d");
    show();
    const struct {
        int x;
        std::u32string codes;  // empty: a byte of the text
    } cells[] = {
        {1, U"\U0001F468\u200D\U0001F469\u200D\U0001F467"},
        {4, U"\U0001F1E9\U0001F1EA"},
        {7, U"\U0001F44D\U0001F3FD"},
    };
    for (const auto& c : cells) {
        EXPECT_EQ(grapheme::codesOf(editorCell(c.x, 0).foreign), c.codes) << c.x;
        EXPECT_EQ(editorCell(c.x + 1, 0).foreign, wideRightHalf) << c.x;
    }
    EXPECT_EQ(editorCell(3, 0).ch, 'b');
    EXPECT_EQ(editorCell(9, 0).ch, 'd');
    const int positions[] = {1, 6, 7, 9, 10, 12, 13};
    const int columns[] = {1, 3, 4, 6, 7, 9, 10};
    stepRightAndBack(positions, columns);
    // A click on the flag's right half lands before the flag.
    clickAt(5);
    EXPECT_EQ(editor->cursor, 7);
    // Backspace behind the skin tone and Del on the family take them whole.
    press(kb::end);
    press(kb::left);
    press(kb::back);
    press(kb::home);
    press(kb::right);
    press(kb::del);
    run();
    EXPECT_EQ(test::markedTextUtf8(*editor), "a|b" + flag + "cd");
}

TEST_F(WideChars, TheMouseAndTheLineBelowFindTheCharacterUnderACell) {
    test::loadMarkedUtf8(*editor, std::string("|") + line + "\r\n0123456789");
    show();
    // The right half of 本 is in the character.
    clickAt(4);
    EXPECT_EQ(editor->cursor, 2);
    // Down keeps the screen column: 3 cells in, the line below is at "3".
    press(kb::down);
    run();
    EXPECT_EQ(editor->cursorCol, 3);
    EXPECT_EQ(editor->charAt(editor->cursor), '3');
    // Up from column 4 lands before the wide character that the column falls into.
    press(kb::right);
    press(kb::up);
    run();
    EXPECT_EQ(editor->cursor, 2);
}

TEST_F(WideChars, ACharacterCutByTheViewsEdgeShowsAsABlank) {
    const int width = editor->size.x;
    test::loadMarkedUtf8(*editor, "|" + std::string(width - 1, 'x') + "\xE6\x97\xA5");
    show();
    EXPECT_EQ(editorCell(width - 1, 0).foreign, 0u);
    EXPECT_EQ(editorCell(width - 1, 0).ch, ' ');

    test::loadMarkedUtf8(*editor, std::string("|") + line);
    editor->scrollView(2, 0);  // the right half of 日 is the first cell in sight
    show();
    EXPECT_EQ(editorCell(0, 0).foreign, 0u);
    EXPECT_EQ(editorCell(0, 0).ch, ' ');
    EXPECT_EQ(editorCell(1, 0).foreign, U'本');
}

TEST_F(WideChars, WrapAndReformatCountAWideCharacterAsTwoColumns) {
    test::loadMarkedUtf8(*editor, "|");
    editor->wrapColumn = 10;
    terminal.pushUtf8("ab \xE6\x97\xA5\xE6\x9C\xAC\xE6\x97\xA5 \xE6\x9C\xAC");  // ab 日本日 本
    run();
    EXPECT_EQ(test::markedTextUtf8(*editor),
              "ab \xE6\x97\xA5\xE6\x9C\xAC\xE6\x97\xA5 \r\n\xE6\x9C\xAC|");

    test::loadMarkedUtf8(*editor,
                         "[\xE6\x97\xA5\xE6\x9C\xAC \xE6\x97\xA5\xE6\x9C\xAC \xE6\x97\xA5\xE6\x9C"
                         "\xAC]");
    editor->wrapColumn = 10;
    reformatParagraphs(*editor, [] { return uint64_t{1} << 30; });
    // "日本 日本 " fills the 10 columns; the third word goes to the next line.
    EXPECT_EQ(test::textOf(*editor).find("\r\n"), 6u);

    // A joined family takes 2 cells, not those of its five code points: "日本 " and it fit 8.
    test::loadMarkedUtf8(*editor,
                         "[\u65E5\u672C \U0001F468\u200D\U0001F469\u200D\U0001F467 \u672C]");
    editor->wrapColumn = 8;
    reformatParagraphs(*editor, [] { return uint64_t{1} << 30; });
    EXPECT_EQ(test::textOf(*editor).find("\r\n"), 9u);
}

}  // namespace
}  // namespace pelto
