#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "clipboard_fixture.hpp"
#include "editor/editor_commands.hpp"
#include "platform/keys.hpp"
#include "test_keys.hpp"

namespace pelto {

namespace {

using test::ctrl;
using test::Key;
using test::letter;
using test::loadMarked;

using Undo = test::ClipboardFixture;

// The editor holds more than the undo copy can.
struct LongUndo : test::ClipboardFixture {
    LongUndo() : ClipboardFixtureOf(1 << 16, 1 << 17) {}
};

const Key ctrlU{ctrl('U')};
const Key ctrlQ{kb::ctrlQ};

}  // namespace

TEST_F(Undo, DeletionsComeBackAtTheirPlaceWithTheCursorBehind) {
    struct Case {
        const char* name;
        const char* before;
        std::vector<Key> keys;  // the deletion and what follows it before Ctrl+U
        const char* deleted;
        const char* undone;
    };
    const Case cases[] = {
        {"Ctrl+Y, cursor moves, Ctrl+U",
         "ab\r\nc|d\r\nef",
         {{kb::ctrlY}, {kb::up}, {kb::end}},
         "ab|\r\nef",
         "ab\r\ncd\r\n|ef"},
        {"Ctrl+Y on the last line", "ab\r\nc|d", {{kb::ctrlY}}, "ab\r\n|", "ab\r\ncd|"},
        {"Ctrl+T", "a|bc def", {{ctrl('T')}}, "a|def", "abc |def"},
        {"Ctrl+Q Y", "ab|cd\r\nef", {ctrlQ, {letter('y')}}, "ab|\r\nef", "abcd|\r\nef"},
        {"Ctrl+Q H", "ab|cd", {ctrlQ, {ctrl('H')}}, "|cd", "ab|cd"},
        {"Ctrl+Del on a block", "a[bc|]d", {{kb::ctrlDel}}, "a|d", "abc|d"},
        {"Ctrl+Del on a backward block with Shift+selection after it",
         "a[|b\r\nc]de",
         {{kb::ctrlDel}, {kb::right, kb::leftShift}},
         "a[d|]e",
         "ab\r\nc|de"},
        {"Ctrl+Q Y at the line end keeps an empty text",
         "ab|\r\ncd",
         {ctrlQ, {letter('y')}},
         "ab|\r\ncd",
         "ab|\r\ncd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(c.before);
        pressAll(c.keys);
        EXPECT_EQ(marked(), c.deleted);
        EXPECT_TRUE(View::commandEnabled(cmdUndo));
        pressAll({ctrlU});
        EXPECT_EQ(marked(), c.undone);
        EXPECT_FALSE(View::commandEnabled(cmdUndo));
        EXPECT_FALSE(editor->undoAvailable);
    }
}

TEST_F(Undo, TextChangesFromTheKeyboardForgetTheUndoText) {
    struct Case {
        const char* name;
        Key key;
        const char* after;
    };
    const Case cases[] = {
        {"typing", {letter('x')}, "ab\r\nx|ef"},
        {"Backspace", {kb::back}, "ab|ef"},
        {"Del", {kb::del}, "ab\r\n|f"},
        {"Enter", {kb::enter}, "ab\r\n\r\n|ef"},
        {"Ctrl+Ins", {kb::ctrlIns}, "ab\r\n|ef"},
        {"Shift+Del", {kb::shiftDel, kb::leftShift}, "ab\r\n|ef"},
        {"Shift+Ins", {kb::shiftIns, kb::leftShift}, "ab\r\n|ef"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load("ab\r\nc|d\r\nef");
        pressAll({{kb::ctrlY}, c.key});
        EXPECT_FALSE(View::commandEnabled(cmdUndo));
        pressAll({ctrlU});
        EXPECT_EQ(marked(), c.after);
    }
}

TEST_F(Undo, OtherCommandsKeepTheUndoText) {
    load("ab\r\nc|d\r\nef");
    pressAll({{kb::ctrlY},
              {kb::ctrlDel},  // nothing selected: nothing to delete or forget
              {kb::ctrlK},
              {letter('b')},
              {kb::right},
              {kb::ctrlK},
              {letter('h')},
              {ctrl('L')},
              {kb::esc}});
    EXPECT_TRUE(View::commandEnabled(cmdUndo));
    pressAll({ctrlU});
    EXPECT_EQ(marked(), "ab\r\ncd\r\n|ef");
}

TEST_F(Undo, InsertionsOfOtherCommandsLeaveTheRecordInPlace) {
    // Replace, reformatting and quoting change the text through insertText without an event the
    // undo noting knows; the text comes back at the recorded position of the changed text.
    load("ab\r\nc|d\r\nef");
    pressAll({{kb::ctrlY}});
    editor->setMarks(0, 2, false);
    editor->insertText("> xyz", 5, true);
    EXPECT_TRUE(editor->undoAvailable);
    pressAll({ctrlU});
    EXPECT_EQ(marked(), "> xycd\r\n|z\r\nef");
}

TEST_F(LongUndo, OnlyTheFirst65280BytesOfALongDeletionAreKept) {
    std::string text;
    for (int i = 0; text.size() < 70000; ++i) text += std::to_string(i) + ",";
    test::loadText(*editor, text);
    editor->setMarks(0, editor->textLength, false);
    pressAll({{kb::ctrlDel}});
    EXPECT_EQ(editor->textLength, 0);
    pressAll({ctrlU});
    EXPECT_EQ(test::textOf(*editor), text.substr(0, 65280));
    EXPECT_EQ(editor->cursor, 65280);
}

TEST_F(Undo, TheClipboardKeepsNoUndoText) {
    loadMarked(*clip, "a[bc|]d");
    Event e = Event::command(cmdClear);
    clip->handleEvent(e);
    EXPECT_EQ(test::markedText(*clip), "a|d");
    EXPECT_FALSE(clip->undoAvailable);
}

namespace {

// An editor that never gets memory for its undo copy.
class NoUndoMemory : public Editor {
  public:
    using Editor::Editor;

  protected:
    std::unique_ptr<char[]> allocUndoText(int32_t) override { return nullptr; }
};

using UndoWithoutMemory = test::EditorFixtureOf<NoUndoMemory>;

}  // namespace

TEST_F(UndoWithoutMemory, TheDeletionGoesAheadWithoutUndo) {
    load("ab\r\nc|d\r\nef");
    press(kb::ctrlY);
    run();
    EXPECT_EQ(marked(), "ab\r\n|ef");
    EXPECT_FALSE(View::commandEnabled(cmdUndo));
    press(ctrl('U'));
    run();
    EXPECT_EQ(marked(), "ab\r\n|ef");
}

}  // namespace pelto
