#pragma once

#include <cstdint>

#include "platform/keys.hpp"

namespace pelto::test {

// A key press as the terminal reports it.
struct Key {
    uint16_t code;
    uint8_t shift = 0;
};

// Key codes as the keyboard layer delivers them: a letter with its scan code, and Ctrl+letter.
inline uint16_t letter(char c) {
    return static_cast<uint16_t>(kb::scanCodeOfLetter(c) << 8 | static_cast<uint8_t>(c));
}
inline uint16_t ctrl(char c) {
    return static_cast<uint16_t>(kb::scanCodeOfLetter(c) << 8 | (c - 'A' + 1));
}

}  // namespace pelto::test
