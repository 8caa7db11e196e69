/*
 * Builds 16-bit key codes, scan code in the high byte and character in the low byte, and turns Alt
 * codes, whose low byte is zero, back into characters. One letter table serves both directions.
 */
#include "platform/keys.hpp"

namespace pelto::kb {

namespace {
// Scan codes of A … Z on the PC keyboard.
constexpr uint8_t letterScan[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                    0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                    0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
}  // namespace

uint8_t scanCodeOfLetter(char letter) {
    if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
    if (letter < 'A' || letter > 'Z') return 0;
    return letterScan[letter - 'A'];
}

uint16_t codeOfChar(uint8_t ch) {
    uint8_t scan = scanCodeOfLetter(static_cast<char>(ch));
    if (ch >= '1' && ch <= '9') scan = static_cast<uint8_t>(ch - '1' + 0x02);
    if (ch == '0') scan = 0x0B;
    if (ch == ' ') scan = 0x39;
    // Punctuation and the like keep scan code 0: 'a' gives 0x1E61, but '-' just 0x002D.
    return static_cast<uint16_t>(scan << 8 | ch);
}

uint16_t altCodeOf(char c) {
    if (c >= '1' && c <= '9') return static_cast<uint16_t>(alt1 + ((c - '1') << 8));
    if (c == '0') return alt0;
    // Gives 0 for anything but a letter, on which the key decoder keeps the unmodified code.
    return static_cast<uint16_t>(scanCodeOfLetter(c) << 8);
}

char charOfAltCode(uint16_t keyCode) {
    if (keyCode & 0xFF) return 0;
    uint8_t scan = keyCode >> 8;
    if (scan >= (alt1 >> 8) && scan <= (alt9 >> 8))
        return static_cast<char>('1' + scan - (alt1 >> 8));
    if (scan == (alt0 >> 8)) return '0';
    // The table holds upper-case positions only, so the case given to altCodeOf is lost.
    for (int i = 0; i < 26; ++i)
        if (letterScan[i] == scan) return static_cast<char>('A' + i);
    return 0;
}

}  // namespace pelto::kb
