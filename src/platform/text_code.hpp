#pragma once

#include <cstdint>

namespace pelto::cp437 {

// The Unicode character a byte of a text is to the rules of characters (clusters, canonical
// equivalence): its glyph, but a control byte (a line end, a tab) as itself.
char32_t codeOfByte(uint8_t ch);

}  // namespace pelto::cp437
