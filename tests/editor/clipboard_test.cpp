/*
 * Drives cutting, copying and pasting through the keyboard and compares both the editing window
 * and the clipboard with the expected text, cursor and selection. The clipboard is itself an
 * editor: a copy replaces its selection, and a paste inserts what is selected there. Keys are only
 * queued until run() lets the application handle them, so results and command states are read
 * after it. A second fixture with a tiny clipboard covers the lack of space.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "clipboard_fixture.hpp"
#include "editor/editor_commands.hpp"
#include "editor/editor_query.hpp"
#include "platform/keys.hpp"
#include "test_keys.hpp"

namespace pelto {

namespace {

using test::Key;
using test::letter;
using test::loadMarked;
using test::markedText;
using Clipboard = test::ClipboardFixture;

}  // namespace

TEST_F(Clipboard, CutCopyAndPasteKeys) {
    struct Case {
        const char* name;
        const char* clipBefore;  // "|" cursor, "[" "]" selection
        const char* before;
        std::vector<Key> keys;
        const char* after;
        const char* clipAfter;
    };
    const Key ctrlK{kb::ctrlK};
    // Only the clipboard's selection takes part: copying "bc" over "1[XY|]2" gives "1[bc|]2", and
    // pasting from "-[X\r\nY|]-" leaves the dashes behind. A block selected backwards arrives with
    // the cursor at its end.
    const Case cases[] = {
        {"Ctrl+Ins copies over the old content",
         "1[XY|]2",
         "a[bc|]d",
         {{kb::ctrlIns}},
         "a[bc|]d",
         "1[bc|]2"},
        {"Ctrl+K K copies a block selected backwards",
         "",
         "a[|b\r\nc]d",
         {ctrlK, {letter('k')}},
         "a[|b\r\nc]d",
         "[b\r\nc|]"},
        {"Ctrl+Ins with nothing selected empties the clipboard",
         "[XY|]",
         "ab|c",
         {{kb::ctrlIns}},
         "ab|c",
         "|"},
        {"Shift+Del cuts", "", "a[bc|]d", {{kb::shiftDel, kb::leftShift}}, "a|d", "[bc|]"},
        {"Ctrl+K Y cuts a backward block over lines",
         "",
         "x[|y\r\nz]w",
         {ctrlK, {letter('y')}},
         "x|w",
         "[y\r\nz|]"},
        {"Shift+Ins pastes over the selection",
         "[XY|]",
         "a[bc|]d",
         {{kb::shiftIns, kb::leftShift}},
         "aXY|d",
         "[XY|]"},
        {"Ctrl+K C pastes lines at the cursor",
         "-[X\r\nY|]-",
         "a|d",
         {ctrlK, {letter('c')}},
         "aX\r\nY|d",
         "-[X\r\nY|]-"},
        {"pasting an empty clipboard changes nothing",
         "XY|",
         "a|d",
         {ctrlK, {letter('c')}},
         "a|d",
         "XY|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        loadMarked(*clip, c.clipBefore);
        load(c.before);
        pressAll(c.keys);
        EXPECT_EQ(marked(), c.after);
        EXPECT_EQ(markedText(*clip), c.clipAfter);
        // Filling the clipboard must not mark it as changed, unlike an edited text.
        EXPECT_FALSE(clip->modified);
    }
}

TEST_F(Clipboard, PasteFollowsTheClipboardSelection) {
    load("a[bc|]d");
    run();
    EXPECT_FALSE(View::commandEnabled(cmdPaste));
    press(kb::ctrlIns);
    run();
    EXPECT_TRUE(View::commandEnabled(cmdPaste));
    // Right drops the selection, so the copy after it has nothing to take and empties the
    // clipboard, which disables pasting again.
    press(kb::right);
    press(kb::ctrlIns);
    run();
    EXPECT_FALSE(View::commandEnabled(cmdPaste));
    EXPECT_EQ(test::textOf(*clip), "");
}

TEST_F(Clipboard, CopyEndsBlockMarking) {
    load("|abcd");
    // After the copy the last Right moves from offset 2 to 3 without extending; if marking were
    // still on, "abc" would be selected.
    pressAll({{kb::ctrlK}, {letter('b')}, {kb::right}, {kb::right}, {kb::ctrlIns}, {kb::right}});
    EXPECT_EQ(markedText(*clip), "[ab|]");
    EXPECT_EQ(marked(), "abc|d");
}

TEST_F(Clipboard, TheClipboardIsNoSourceForItself) {
    for (uint16_t command : {cmdCut, cmdCopy, cmdPaste}) {
        SCOPED_TRACE(command);
        loadMarked(*clip, "a[bc|]d");
        Event e = Event::command(command);
        // The commands are handed straight to the clipboard editor, since its hidden window isn't
        // the one that gets the keys.
        clip->handleEvent(e);
        EXPECT_EQ(markedText(*clip), "a[bc|]d");
    }
    EXPECT_FALSE(clip->insertFromEditor(*clip));
}

TEST_F(Clipboard, PasteBetweenTwoEditors) {
    load("one [two|] three");
    press(kb::ctrlIns);
    run();
    // The new window takes over the keyboard, so the keys below reach the second editor and leave
    // the first alone.
    auto* second = openWindow();
    loadMarked(*second->editor, "x|y");
    run();
    // The clipboard's selection survives a paste, so the second one inserts the same text: "x|y",
    // "xtwo|y", "xtwotwo|y".
    pressAll({{kb::shiftIns, kb::leftShift}, {kb::shiftIns, kb::leftShift}});
    EXPECT_EQ(markedText(*second->editor), "xtwotwo|y");
    EXPECT_TRUE(second->editor->modified);
    EXPECT_EQ(marked(), "one [two|] three");
    EXPECT_FALSE(editor->modified);
}

// With no clipboard to take the text, cutting has to leave it in place, or it would be lost.
TEST_F(Clipboard, NoEditorClipboardMeansNothingHappens) {
    clipboardEditor = nullptr;
    load("a[bc|]d");
    pressAll({{kb::shiftDel, kb::leftShift}, {kb::shiftIns, kb::leftShift}});
    EXPECT_EQ(marked(), "a[bc|]d");
}

namespace {

uint16_t lastQuery = 0xFFFF;
// Stands in for the dialog: it notes the question and answers OK at once, so no test waits for a
// user.
uint16_t recordQuery(uint16_t code, void*) {
    lastQuery = code;
    return cmdOK;
}

struct SmallClipboard : test::ClipboardFixture {
    // Initialized before the constructor's body installs the recorder, so it holds the handler
    // that the destructor puts back.
    const EditorQuery savedQuery = editorQuery;
    SmallClipboard() : ClipboardFixtureOf(8) {
        editorQuery = recordQuery;
        lastQuery = 0xFFFF;
    }
    ~SmallClipboard() override { editorQuery = savedQuery; }
};

}  // namespace

// The clipboard has room for 8 bytes. Replacing the 2 selected of its 4 bytes by 10 would need 12,
// so the copy fails: the old text stays, but without a selection there is nothing to paste.
TEST_F(SmallClipboard, ShortageIsReportedAndOnlyTheSelectionCollapses) {
    loadMarked(*clip, "x[ab|]y");
    load("[0123456789|]");
    press(kb::ctrlIns);
    run();
    EXPECT_EQ(lastQuery, qryOutOfMemory);
    EXPECT_EQ(test::textOf(*clip), "xaby");
    EXPECT_FALSE(clip->hasMarked());
    EXPECT_EQ(marked(), "[0123456789|]");
    EXPECT_FALSE(View::commandEnabled(cmdPaste));
}

}  // namespace pelto
