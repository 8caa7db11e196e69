/*
 * Feeds key-down events to translateKey and checks what it leaves behind: the outcome it returns,
 * the prefix state it updates through its argument, and the event, which it rewrites in place for
 * a command. A table of cases drives most of this, each row giving the prefix before and after.
 * lookupKey is checked apart, on a small table of its own.
 */
#include "editor/key_tables.hpp"

#include <gtest/gtest.h>

#include "editor/editor_commands.hpp"
#include "platform/keys.hpp"
#include "test_keys.hpp"

namespace pelto {

namespace {

struct KeyCase {
    const char* name;
    uint16_t prefixBefore;
    uint16_t key;
    uint8_t shift;
    KeyOutcome outcome;
    uint16_t command;      // for KeyOutcome::command
    uint16_t prefixAfter;  // the prefix state afterwards
};

using test::ctrl;
using test::letter;

}  // namespace

TEST(KeyTables, TranslatesKeysThroughTheTableOfThePrefixState) {
    // The low byte of a key code is the character and the high byte the scan code: 0x4737 is '7'
    // from key 0x47. Shift turns that key into Home, but minus has to stay a typed character under
    // Shift too.
    const uint16_t numpad7 = 0x4737;  // Home on the keypad with NumLock on
    const uint16_t numpadMinus = 0x4A2D;
    const KeyCase cases[] = {
        {"Backspace is Ctrl+H", 0, kb::back, 0, KeyOutcome::command, cmdBackSpace, 0},
        {"Enter is Ctrl+M", 0, kb::enter, 0, KeyOutcome::command, cmdNewLine, 0},
        {"scan code of an entry must match", 0, kb::ctrlLeft, 0, KeyOutcome::command, cmdWordLeft,
         0},
        {"Ctrl+Ins", 0, kb::ctrlIns, 0, KeyOutcome::command, cmdCopy, 0},
        {"Shift+Del", 0, kb::shiftDel, kb::leftShift, KeyOutcome::command, cmdCut, 0},
        {"Ctrl+Q starts prefix 1", 0, kb::ctrlQ, 0, KeyOutcome::prefix, 0, 1},
        {"Ctrl+K starts prefix 2", 0, kb::ctrlK, 0, KeyOutcome::prefix, 0, 2},
        {"Ctrl+Q Ctrl+F folds the control letter", 1, ctrl('F'), 0, KeyOutcome::command, cmdFind,
         0},
        {"Ctrl+Q f folds the small letter", 1, letter('f'), 0, KeyOutcome::command, cmdFind, 0},
        {"Ctrl+Q Y", 1, letter('Y'), kb::leftShift, KeyOutcome::command, cmdDelEnd, 0},
        {"Ctrl+K k copies", 2, letter('k'), 0, KeyOutcome::command, cmdCopy, 0},
        {"Ctrl+K Ctrl+B starts a block", 2, ctrl('B'), 0, KeyOutcome::command, cmdStartSelect, 0},
        {"Ctrl+K x is no block key", 2, letter('x'), 0, KeyOutcome::unchanged, 0, 0},
        {"Ctrl+K Left is no block key", 2, kb::left, 0, KeyOutcome::unchanged, 0, 0},
        {"a letter without prefix", 0, letter('k'), 0, KeyOutcome::unchanged, 0, 0},
        {"Tab", 0, kb::tab, 0, KeyOutcome::unchanged, 0, 0},
        {"Esc", 0, kb::esc, 0, KeyOutcome::unchanged, 0, 0},
        {"Shift+keypad 7 is Home", 0, numpad7, kb::rightShift, KeyOutcome::command, cmdLineStart,
         0},
        {"keypad 7 without Shift types", 0, numpad7, 0, KeyOutcome::unchanged, 0, 0},
        {"Shift+keypad minus still types", 0, numpadMinus, kb::leftShift, KeyOutcome::unchanged, 0,
         0},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        Event e = Event::keyDown(c.key, c.shift);
        uint16_t prefix = c.prefixBefore;
        EXPECT_EQ(translateKey(e, prefix), c.outcome);
        EXPECT_EQ(prefix, c.prefixAfter);
        // Only a command outcome replaces the key, and the shift state must survive that. After a
        // prefix key or an unchanged one the event still has to carry its key code.
        if (c.outcome == KeyOutcome::command) {
            EXPECT_EQ(e.what, evCommand);
            EXPECT_EQ(e.message.command, c.command);
            EXPECT_EQ(e.shiftState, c.shift);
        } else {
            EXPECT_EQ(e.what, evKeyDown);
            EXPECT_EQ(e.key.keyCode, c.key);
        }
    }
}

// An event that is no key press leaves a started prefix waiting, whereas a key unknown to the
// prefix table clears it, as Ctrl+K x does above by going from 2 to 0.
TEST(KeyTables, OnlyKeyDownEventsAreTranslatedAndKeepThePrefix) {
    Event e = Event::command(cmdCopy);
    uint16_t prefix = 2;
    EXPECT_EQ(translateKey(e, prefix), KeyOutcome::unchanged);
    EXPECT_EQ(prefix, 2);
    EXPECT_EQ(e.message.command, cmdCopy);
}

TEST(KeyTables, FirstMatchingEntryWinsAndZeroHighByteMatchesAnyScanCode) {
    // 0x0E08 gives 1 and not 2 because the first entry, with its zero high byte, already matches
    // on the low byte 08. So a general entry hides a specific one placed after it. 0x4D00 differs
    // from 0x4B00 in the scan code alone and gives 0, the result for no match.
    const KeyBinding table[] = {{0x0008, 1}, {0x0E08, 2}, {0x4B00, 3}};
    EXPECT_EQ(lookupKey(table, 0x0E08), 1);
    EXPECT_EQ(lookupKey(table, 0x2308), 1);
    EXPECT_EQ(lookupKey(table, 0x4B00), 3);
    EXPECT_EQ(lookupKey(table, 0x4D00), 0);
}

}  // namespace pelto
