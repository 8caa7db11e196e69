#include "editor/word_letters.hpp"

namespace pelto {

bool isWordLetter(uint8_t ch) {
    if ((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z')) return true;
    switch (ch) {
        case 0x81:  // ü
        case 0x84:  // ä
        case 0x8E:  // Ä
        case 0x94:  // ö
        case 0x99:  // Ö
        case 0x9A:  // Ü
        case 0xE1:  // ß
            return true;
        default:
            return false;
    }
}

}  // namespace pelto
