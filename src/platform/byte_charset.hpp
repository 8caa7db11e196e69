#pragma once

#include <array>
#include <optional>

namespace pelto {

// The characters of the bytes 0x80 … 0xFF in a single-byte character set (ISO 8859-1, -15 ...),
// 0 where the set has none.
using ByteCharset = std::array<char32_t, 128>;

// The set of the current locale (LC_CTYPE) when it is a single-byte set with characters above
// 0x7F; none for UTF-8 and for plain ASCII.
std::optional<ByteCharset> localeByteCharset();
// Whether the current locale's character set holds the character.
bool localeHolds(char32_t code);
// A plain ASCII character standing for one a terminal cannot show: box lines as "-", "=", "|"
// and "+", shades and blocks as "#", arrows as "^", "v", "<", ">", letters without accents,
// anything else as "?".
char asciiStandIn(char32_t code);

}  // namespace pelto
