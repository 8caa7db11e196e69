/*
 * Drives an editor in a window on a scripted terminal and compares its text, cursor and selection
 * with a marked string. Most tests walk a table: load() sets text and marks, press() queues keys,
 * run() lets the application work them off, and marked() writes the result back in the same
 * notation. Other tests look at the log of hook calls, the shared command set or the shape of the
 * terminal cursor. The cases of a table share one editor, so whatever a case leaves behind must be
 * reset or overwritten before the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/editor_commands.hpp"
#include "editor_fixture.hpp"
#include "platform/keys.hpp"
#include "test_keys.hpp"

namespace pelto {

namespace {

using test::ctrl;
using test::Key;
using test::letter;

struct EditCase {
    const char* name;
    const char* before;  // "|" cursor, "[" "]" selection
    std::vector<Key> keys;
    // Compared as a string, so the order of markers at one position counts: "[" before "|" before
    // "]". A cursor at the end of a selection is "[bc|]", one at its start "[|bc]".
    const char* after;
};

using EditorEditing = test::EditorFixture;

}  // namespace

// Each case runs its keys in one go, so a prefix such as Ctrl+Q and the letter after it reach the
// editor as two separate key events.
TEST_F(EditorEditing, KeysChangeTextCursorAndSelection) {
    const Key shiftRight{kb::right, kb::leftShift};
    const EditCase cases[] = {
        {"Right steps over CR LF at once", "a|\r\nb", {{kb::right}}, "a\r\n|b"},
        {"Left steps back over CR LF at once", "a\r\n|b", {{kb::left}}, "a|\r\nb"},
        {"a lone LF is one character", "a|\nb", {{kb::right}}, "a\n|b"},
        {"a lone LF starts no line", "a|\nb", {{kb::down}}, "a\nb|"},
        {"a tab is one column", "\tab|c\r\nxyzw", {{kb::down}}, "\tabc\r\nxyz|w"},
        {"Ctrl+Q C goes to the end", "|ab\r\ncd", {{kb::ctrlQ}, {letter('c')}}, "ab\r\ncd|"},
        {"Ctrl+Q S goes to the line start", "ab\r\ncd|", {{kb::ctrlQ}, {letter('s')}}, "ab\r\n|cd"},
        {"Backspace joins lines", "ab\r\n|cd", {{kb::back}}, "ab|cd"},
        {"Backspace with a selection removes one character", "a[bc|]d", {{kb::back}}, "ab|d"},
        {"Del removes CR LF as one", "ab|\r\ncd", {{kb::del}}, "ab|cd"},
        {"Del with a backward selection keeps it as text", "a[|bc]d", {{kb::del}}, "a|cd"},
        {"Ctrl+T deletes a word", "a|bc def", {{ctrl('T')}}, "a|def"},
        {"Ctrl+Y deletes the line", "ab\r\nc|d\r\nef", {{kb::ctrlY}}, "ab\r\n|ef"},
        {"Ctrl+Q Y deletes to the line end",
         "ab|cd\r\nef",
         {{kb::ctrlQ}, {letter('y')}},
         "ab|\r\nef"},
        {"Ctrl+Q H deletes to the line start", "ab|cd", {{kb::ctrlQ}, {ctrl('H')}}, "|cd"},
        {"Shift+Right selects", "a|bc", {shiftRight, shiftRight}, "a[bc|]"},
        {"Shift+Left after it shrinks from the cursor end",
         "a[bc|]",
         {{kb::left, kb::leftShift}},
         "a[b|]c"},
        {"Shift+keypad Home selects to the line start",
         "x\r\nab|c",
         {{0x4737, kb::rightShift}},
         "x\r\n[|ab]c"},
        {"Ctrl+K B makes cursor keys extend",
         "|abc",
         {{kb::ctrlK}, {letter('b')}, {kb::right}},
         "[a|]bc"},
        {"Ctrl+K H hides the selection", "a[bc|]d", {{kb::ctrlK}, {letter('h')}}, "abc|d"},
        {"Ctrl+Del deletes the selection", "a[bc|]d", {{kb::ctrlDel}}, "a|d"},
        {"Enter replaces the selection", "a[bc|]d", {{kb::enter}}, "a\r\n|d"},
        {"typing drops the selection", "a[bc|]d", {{letter('x')}}, "abcx|d"},
        {"Ctrl+K x types the x", "a|b", {{kb::ctrlK}, {letter('x')}}, "ax|b"},
        {"overwrite replaces one character", "a|bc", {{kb::ins}, {letter('X')}}, "aX|c"},
        {"overwrite appends at a line end", "ab|\r\ncd", {{kb::ins}, {letter('X')}}, "abX|\r\ncd"},
        {"overwrite appends at the text end", "ab|", {{kb::ins}, {letter('X')}}, "abX|"},
        {"overwrite drops a selection", "a[bc|]d", {{kb::ins}, {letter('X')}}, "abcX|"},
        {"Enter with indent mode copies leading spaces",
         "    ab|",
         {{ctrl('O')}, {kb::enter}},
         "    ab\r\n    |"},
        {"a leading tab is no indentation", "\t  ab|", {{ctrl('O')}, {kb::enter}}, "\t  ab\r\n|"},
        {"Enter without indent mode", "  ab|", {{kb::enter}}, "  ab\r\n|"},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Loading replaces only text and marks, not these modes. Ins toggles, so without the reset
        // the second overwrite case would switch back to inserting, and a case after Ctrl+O could
        // still indent.
        editor->overwrite = editor->autoIndent = editor->extending = false;
        load(c.before);
        for (const Key& k : c.keys) press(k.code, k.shift);
        run();
        EXPECT_EQ(marked(), c.after);
    }
}

// The wrap happens as a character is typed. With the margin at 8, "aaaa xyz" plus "w" makes 9
// columns, so the break goes behind the last space and "xyzw" starts the new line.
TEST_F(EditorEditing, WordWrapAtTheLineLength) {
    struct WrapCase {
        const char* name;
        std::string before;
        char typed;
        std::string after;
    };
    // With " xyz" and the typed space this line has 19 columns, far past the margin, yet the space
    // stays on it and only the cursor moves down.
    const std::string a14(14, 'a');
    // Longer than the margin by itself: the word still moves as a whole and isn't cut at column 8.
    const std::string b25(25, 'b');
    const WrapCase cases[] = {
        {"a short word moves to the new line", "aaaa xyz|", 'w', "aaaa \r\nxyzw|"},
        {"a long word moves whole", "aaaa " + b25 + "|", 'c', "aaaa \r\n" + b25 + "c|"},
        {"a word alone on its line stays whole", "https://example.org/x|", 'y',
         "https://example.org/xy|"},
        {"an indented word alone stays whole", "  example.org|", 'y', "  example.orgy|"},
        {"a space at the margin stays at the line end", a14 + " xyz|", ' ', a14 + " xyz \r\n|"},
        {"no break after a hyphen", "aaa bbb-xyz|", 'w', "aaa \r\nbbb-xyzw|"},
        {"no break after a dot", "aaa z.B.|", 's', "aaa \r\nz.B.s|"},
        {"before the margin nothing wraps", "aaa xy|", 'z', "aaa xyz|"},
    };
    editor->wrapColumn = 8;
    for (const WrapCase& c : cases) {
        SCOPED_TRACE(c.name);
        load(c.before);
        // The cast keeps a char from being sign-extended when it widens to the 16-bit key code.
        press(static_cast<uint8_t>(c.typed));
        run();
        EXPECT_EQ(marked(), c.after);
    }
}

// The new line made by wrapping gets the two leading spaces of the old one, just as with Enter in
// indent mode. The spaces come before the moved word, and the cursor stays behind the typed "w".
TEST_F(EditorEditing, WrappedWordFollowsTheIndentation) {
    editor->wrapColumn = 10;
    editor->autoIndent = true;
    load("  aaaaa xyz|");
    terminal.pushText("w");
    run();
    EXPECT_EQ(marked(), "  aaaaa \r\n  xyzw|");
}

// The editor here overrides the clipboard, undo and search hooks with ones that only log a name,
// so the test shows which hook a key reaches, not what the operation does.
TEST_F(EditorEditing, CommandsAreRoutedToTheirOperations) {
    struct RouteCase {
        const char* name;
        std::vector<Key> keys;
        const char* call;
    };
    const RouteCase cases[] = {
        {"Ctrl+K k", {{kb::ctrlK}, {letter('k')}}, "copy"},
        {"Ctrl+Ins", {{kb::ctrlIns}}, "copy"},
        {"Ctrl+K Y", {{kb::ctrlK}, {letter('Y')}}, "cut"},
        {"Shift+Del", {{kb::shiftDel, kb::leftShift}}, "cut"},
        {"Ctrl+K C", {{kb::ctrlK}, {letter('c')}}, "paste"},
        {"Shift+Ins", {{kb::shiftIns, kb::leftShift}}, "paste"},
        {"Ctrl+U", {{ctrl('U')}}, "undo"},
        {"Ctrl+Z", {{ctrl('Z')}}, "redo"},
        {"Ctrl+Q Ctrl+F", {{kb::ctrlQ}, {ctrl('F')}}, "find"},
        {"Ctrl+Q A", {{kb::ctrlQ}, {letter('a')}}, "replace"},
        {"Ctrl+L", {{ctrl('L')}}, "again"},
    };
    for (const RouteCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The log grows over the life of the editor; a call left from the previous case would fail
        // the comparison.
        editor->calls.clear();
        for (const Key& k : c.keys) press(k.code, k.shift);
        run();
        // The whole list is compared, so a key that reached its hook twice, or a second hook as
        // well, fails too.
        EXPECT_EQ(editor->calls, std::vector<std::string>{c.call});
    }
}

// The events go straight to handleEvent() and not through the terminal, so that the test can look
// at them afterwards: an event the editor had used up would no longer have its old kind.
TEST_F(EditorEditing, TabEscAndUnknownCommandsAreLeftForOthers) {
    load("ab|c");
    for (Event e : {Event::keyDown(kb::tab), Event::keyDown(kb::esc), Event::keyDown(kb::ctrlEnter),
                    Event::command(cmdSave)}) {
        // Kept for comparison, since handleEvent() may change the event it is given.
        const Event before = e;
        editor->handleEvent(e);
        EXPECT_EQ(e.what, before.what);
    }
    EXPECT_EQ(marked(), "ab|c");
}

// Cut, copy and clear depend on a selection and on the window being active; the test takes away
// first the one, then the other.
TEST_F(EditorEditing, CommandStateFollowsSelectionAndActivity) {
    load("a[bc|]d");
    run();
    EXPECT_TRUE(View::commandEnabled(cmdCut));
    EXPECT_TRUE(View::commandEnabled(cmdClear));
    EXPECT_TRUE(View::commandEnabled(cmdFind));
    EXPECT_FALSE(View::commandEnabled(cmdPaste));  // no clipboard
    EXPECT_FALSE(View::commandEnabled(cmdUndo));
    // A plain cursor key drops the selection, and with it the commands that need one.
    press(kb::right);
    run();
    EXPECT_FALSE(View::commandEnabled(cmdCopy));
    EXPECT_FALSE(View::commandEnabled(cmdClear));
    // Selects "ab" again, so that Cut is off below because the window is inactive and not for want
    // of a selection.
    editor->setMarks(0, 2, false);
    window->setState(sfActive, false);
    EXPECT_FALSE(View::commandEnabled(cmdCut));
    EXPECT_FALSE(View::commandEnabled(cmdFind));
    EXPECT_FALSE(window->vScroll->getState(sfVisible));
    // No run() comes before the checks: the change of state itself must bring back the commands,
    // the scroll bar and the indicator.
    window->setState(sfActive, true);
    EXPECT_TRUE(View::commandEnabled(cmdCut));
    EXPECT_TRUE(window->vScroll->getState(sfVisible));
    EXPECT_TRUE(window->indicator->getState(sfVisible));
}

// Ins and Ctrl+V toggle the same mode: one switches overwriting on, the other off again, and the
// cursor shape follows each time.
TEST_F(EditorEditing, InsertModeKeyTogglesBlockCursor) {
    load("ab|");
    press(kb::ins);
    run();
    EXPECT_TRUE(editor->overwrite);
    EXPECT_EQ(terminal.cursorShape(), CursorShape::block);
    press(ctrl('V'));
    run();
    EXPECT_FALSE(editor->overwrite);
    EXPECT_EQ(terminal.cursorShape(), CursorShape::underline);
}

}  // namespace pelto
