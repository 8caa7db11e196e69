#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "platform/message_form.hpp"

namespace pelto {

class DrawBuffer;

// A character of a line as dialogs hold it (CP437 bytes, the characters CP437 lacks beside them):
// a grapheme cluster, drawn in its cells as the text view draws one.
struct TypedChar {
    int pos;           // its first byte
    int cells;         // what terminals give it
    char32_t foreign;  // 0 for a CP437 byte with nothing joined
    char32_t mark;     // a mark drawn over it, or 0
};

// The characters of text, in order (foreign: positions relative to text, ascending).
std::vector<TypedChar> typedCharsOf(std::string_view text, std::span<const ForeignChar> foreign);

// Puts c, whose first byte is byte, into the cells from x on; their attributes stay.
void putTypedChar(DrawBuffer& b, int x, const TypedChar& c, uint8_t byte);

}  // namespace pelto
