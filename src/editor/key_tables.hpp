#pragma once

#include <cstdint>
#include <span>

#include "framework/event.hpp"

namespace pelto {

// One entry of a key table. It matches a key when the low bytes are equal and its high byte is 0
// or the key's scan code. The result is a command, or a prefix (high byte 0xFF, low byte the new
// prefix state).
struct KeyBinding {
    uint16_t key;
    uint16_t result;
};

using KeyTable = std::span<const KeyBinding>;

inline constexpr uint16_t prefixResult(uint8_t state) {
    return static_cast<uint16_t>(0xFF00 | state);
}

// The table without a prefix, the one after Ctrl+Q (prefix 1) and the one after Ctrl+K (2).
extern const KeyTable mainKeys;
extern const KeyTable quickKeys;
extern const KeyTable blockKeys;

// The result of the first matching entry, or 0.
uint16_t lookupKey(KeyTable table, uint16_t key);

enum class KeyOutcome {
    unchanged,  // not in the table: the event is left as it was
    prefix,     // a prefix key: the caller consumes the event
    command,    // the event now is a command event
};

// Turns a key-down event into an editor command through the table of prefixState, which it
// advances. Shift with a key of the keypad cursor block counts as the cursor key; after a prefix,
// control letters and small letters count as their capitals. Other events stay unchanged.
KeyOutcome translateKey(Event& event, uint16_t& prefixState);

}  // namespace pelto
