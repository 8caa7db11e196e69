// Typing characters that CP437 lacks: kept in a UTF-8 text, transliterated in a CP437 text.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/editor_commands.hpp"
#include "editor_fixture.hpp"
#include "platform/keys.hpp"

namespace pelto {
namespace {

using Cp437Typing = test::EditorFixtureOf<Editor>;
using Utf8Typing = test::EditorFixtureOf<test::Utf8Editor>;

TEST_F(Cp437Typing, TransliteratesOrRefusesWithABeep) {
    const struct {
        const char* typed;  // UTF-8
        const char* text;   // CP437
        int beeps;
    } cases[] = {
        {"5 \xE2\x82\xAC", "5 EUR", 0},                   // €
        {"\xE2\x80\x9ETest\xE2\x80\x9C", ",,Test\"", 0},  // „ “
        {"a\xE2\x80\x93"
         "b",
         "a-b", 0},                               // –
        {"\xE4\xB8\xAD", "", 1},                  // a CJK character has no stand-in
        {"\xC3\xA4\xF0\x9F\x98\x80", "\x84", 1},  // ä is CP437's own; the emoji is refused
        {"\xCE\xB2\xCE\xBC", "\xE1\xE6", 0},      // β μ: the look-alikes CP437 draws them as
    };
    for (const auto& c : cases) {
        load("|");
        const int beepsBefore = terminal.beepCount();
        terminal.pushUtf8(c.typed);
        run();
        EXPECT_EQ(test::textOf(*editor), c.text) << c.typed;
        EXPECT_FALSE(editor->holdsForeign()) << c.typed;
        EXPECT_EQ(terminal.beepCount() - beepsBefore, c.beeps) << c.typed;
    }
}

// A character keeps its identity, even where CP437 draws it like one of its own.
TEST_F(Utf8Typing, LookAlikesStayThemselves) {
    load("|");
    terminal.pushUtf8("\xCE\xB2\xCE\xBC\xE2\x84\xA6\xC3\x9F");  // β μ Ω(ohm) ß
    run();
    EXPECT_EQ(test::textOf(*editor), "\xFE\xFE\xFE\xE1");
    const std::vector<ForeignChar> expected = {{0, U'β'}, {1, U'μ'}, {2, U'\u2126'}};
    EXPECT_EQ(editor->foreignIn(0, editor->textLength), expected);
}

TEST_F(Utf8Typing, KeepsTheCharactersThroughOverwriteAndWrap) {
    load("|");
    terminal.pushUtf8("5 \xE2\x82\xAC \xE2\x80\x9ETest\xE2\x80\x9C \xE4\xB8\xAD");  // 5 € „Test“ 中
    run();
    EXPECT_EQ(test::textOf(*editor), "5 \xFE \xFETest\xFE \xFE");
    const std::vector<ForeignChar> expected = {{2, U'€'}, {4, U'„'}, {9, U'“'}, {11, U'中'}};
    EXPECT_EQ(editor->foreignIn(0, editor->textLength), expected);
    EXPECT_EQ(terminal.beepCount(), 0);
    EXPECT_EQ(editor->cursorCol, 12);  // one column each

    // Overwriting one foreign character by another replaces it.
    press(kb::home);
    press(kb::right);
    press(kb::right);
    press(kb::ins);
    terminal.pushUtf8("\xE2\x80\x93");  // –
    run();
    EXPECT_EQ(editor->foreignAt(2), U'–');
    EXPECT_EQ(editor->foreignIn(0, editor->textLength).size(), 4u);

    // A word with a foreign character moves to the next line as a whole.
    load("|");
    editor->wrapColumn = 10;
    terminal.pushUtf8(
        "12345 ab\xE2\x82\xAC"
        "cd");
    run();
    EXPECT_EQ(test::textOf(*editor),
              "12345 \r\nab\xFE"
              "cd");
    EXPECT_EQ(editor->foreignAt(10), U'€');
}

TEST_F(Utf8Typing, DeletingOneDeletesItAndUndoBringsItBack) {
    load("|");
    terminal.pushUtf8(
        "a\xE2\x82\xAC"
        "b");  // a€b
    run();
    press(kb::back);
    press(kb::back);
    run();
    EXPECT_EQ(test::textOf(*editor), "a");
    EXPECT_FALSE(editor->holdsForeign());
    terminal.pushUtf8("\xE2\x80\xA6z");  // …z
    press(kb::home);
    press(kb::ctrlY);  // delete the line
    run();
    EXPECT_EQ(test::textOf(*editor), "");
    press(0x0015);  // Ctrl+U: undo
    run();
    EXPECT_EQ(test::textOf(*editor), "a\xFEz");
    EXPECT_EQ(editor->foreignAt(1), U'…');
}

}  // namespace
}  // namespace pelto
