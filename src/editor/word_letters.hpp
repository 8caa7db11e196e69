#pragma once

#include <array>
#include <cstdint>

namespace pelto {

// isWordLetter as a table, as every typed character asks it.
inline constexpr std::array<bool, 256> wordLetters = [] {
    std::array<bool, 256> table{};
    for (int c = 'A'; c <= 'Z'; ++c) table[c] = table[c + 'a' - 'A'] = true;
    for (const uint8_t c : {0x81, 0x84, 0x8E, 0x94, 0x99, 0x9A, 0xE1})  // ü ä Ä ö Ö Ü ß
        table[c] = true;
    return table;
}();

// The word characters of cursor movement, whole-word search, the spelling check and the
// dictionary: A-Z, a-z and the CP437 letters ü ä Ä ö Ö Ü ß. Digits and the underscore are not.
inline bool isWordLetter(uint8_t ch) {
    return wordLetters[ch];
}

}  // namespace pelto
