/*
 * Turns key presses into editor commands by a first-match search of one of three tables.
 * translateKey normalises the key code, picks the table by the prefix state, and either rewrites
 * the event as a command or stores a new prefix state for the next key. A two-key command
 * therefore takes two calls that share one prefixState variable.
 */
#include "editor/key_tables.hpp"

#include <array>

#include "editor/editor_commands.hpp"
#include "platform/keys.hpp"

namespace pelto {

namespace {

constexpr std::array mainTable{
    KeyBinding{0x0001, cmdWordLeft},      // Ctrl+A
    KeyBinding{0x0003, cmdPageDown},      // Ctrl+C
    KeyBinding{0x0004, cmdCharRight},     // Ctrl+D
    KeyBinding{0x0005, cmdLineUp},        // Ctrl+E
    KeyBinding{0x0006, cmdWordRight},     // Ctrl+F
    KeyBinding{0x0007, cmdDelChar},       // Ctrl+G
    KeyBinding{0x0008, cmdBackSpace},     // Ctrl+H, Backspace
    KeyBinding{0x000B, prefixResult(2)},  // Ctrl+K
    KeyBinding{0x000C, cmdSearchAgain},   // Ctrl+L
    KeyBinding{0x000D, cmdNewLine},       // Ctrl+M, Enter
    KeyBinding{0x000F, cmdIndentMode},    // Ctrl+O
    KeyBinding{0x0011, prefixResult(1)},  // Ctrl+Q
    KeyBinding{0x0012, cmdPageUp},        // Ctrl+R
    KeyBinding{0x0013, cmdCharLeft},      // Ctrl+S
    KeyBinding{0x0014, cmdDelWord},       // Ctrl+T
    KeyBinding{0x0015, cmdUndo},          // Ctrl+U
    KeyBinding{0x0016, cmdInsMode},       // Ctrl+V
    KeyBinding{0x0018, cmdLineDown},      // Ctrl+X
    KeyBinding{0x0019, cmdDelLine},       // Ctrl+Y
    KeyBinding{0x001A, cmdRedo},          // Ctrl+Z
    KeyBinding{kb::left, cmdCharLeft},
    KeyBinding{kb::right, cmdCharRight},
    KeyBinding{kb::ctrlLeft, cmdWordLeft},
    KeyBinding{kb::ctrlRight, cmdWordRight},
    KeyBinding{kb::home, cmdLineStart},
    KeyBinding{kb::end, cmdLineEnd},
    KeyBinding{kb::up, cmdLineUp},
    KeyBinding{kb::down, cmdLineDown},
    KeyBinding{kb::pgUp, cmdPageUp},
    KeyBinding{kb::pgDn, cmdPageDown},
    KeyBinding{kb::ctrlPgUp, cmdTextStart},
    KeyBinding{kb::ctrlPgDn, cmdTextEnd},
    KeyBinding{kb::ins, cmdInsMode},
    KeyBinding{kb::del, cmdDelChar},
    KeyBinding{kb::shiftIns, cmdPaste},
    KeyBinding{kb::shiftDel, cmdCut},
    KeyBinding{kb::ctrlIns, cmdCopy},
    KeyBinding{kb::ctrlDel, cmdClear},
};

// Capitals are enough here, because translateKey folds the key after a prefix: Ctrl+Q followed by
// F, f or Ctrl+F gives cmdFind.
constexpr std::array quickTable{
    KeyBinding{'A', cmdReplace},   KeyBinding{'C', cmdTextEnd},  KeyBinding{'D', cmdLineEnd},
    KeyBinding{'F', cmdFind},      KeyBinding{'H', cmdDelStart}, KeyBinding{'R', cmdTextStart},
    KeyBinding{'S', cmdLineStart}, KeyBinding{'Y', cmdDelEnd},
};

constexpr std::array blockTable{
    KeyBinding{'B', cmdStartSelect}, KeyBinding{'C', cmdPaste}, KeyBinding{'H', cmdHideSelect},
    KeyBinding{'K', cmdCopy},        KeyBinding{'Y', cmdCut},
};

// The keypad cursor block, Home (7) to PgDn (3).
constexpr uint8_t keypadFirstScan = 0x47;
constexpr uint8_t keypadLastScan = 0x51;

}  // namespace

const KeyTable mainKeys{mainTable};
const KeyTable quickKeys{quickTable};
const KeyTable blockKeys{blockTable};

// Key 0x1E01 matches the entry 0x0001 by its low byte, whatever its scan code. Key 0x4B00 has low
// byte 0, so in these tables it needs an entry whose high byte is 0x4B.
uint16_t lookupKey(KeyTable table, uint16_t key) {
    for (const KeyBinding& entry : table) {
        const uint8_t high = entry.key >> 8;
        if ((entry.key & 0xFF) == (key & 0xFF) && (high == 0 || high == key >> 8))
            return entry.result;
    }
    return 0;
}

KeyOutcome translateKey(Event& event, uint16_t& prefixState) {
    if (event.what != evKeyDown) return KeyOutcome::unchanged;
    uint16_t key = event.key.keyCode;
    const uint8_t scan = key >> 8;
    // Clearing the character byte turns 0x4B34 into 0x4B00, so Shift with a keypad digit is looked
    // up by its scan code and not as the digit.
    if ((event.shiftState & kb::shift) && scan >= keypadFirstScan && scan <= keypadLastScan)
        key &= 0xFF00;
    if (prefixState != 0) {
        const uint8_t ch = key & 0xFF;
        // Ctrl+F (0x06) gains 0x40 and f (0x66) loses 0x20, and both become F (0x46). Neither step
        // carries into the scan code.
        if (ch >= 1 && ch <= 26)
            key += 0x40;
        else if (ch >= 'a' && ch <= 'z')
            key -= 0x20;
    }
    const KeyTable table = prefixState == 1 ? quickKeys : prefixState == 2 ? blockKeys : mainKeys;
    const uint16_t result = lookupKey(table, key);
    // Cleared before the result is examined, so a key missing from the prefix's table also ends
    // the prefix. That key is not tried again in mainKeys.
    prefixState = 0;
    if (result == 0) return KeyOutcome::unchanged;
    // The high byte 0xFF marks a prefix, so a command in these tables has to be below 0xFF00.
    if ((result >> 8) == 0xFF) {
        prefixState = result & 0xFF;
        return KeyOutcome::prefix;
    }
    // The shift state stays with the command: Shift extends the selection.
    event.what = evCommand;
    event.message.command = result;
    event.message.infoPtr = nullptr;
    return KeyOutcome::command;
}

}  // namespace pelto
