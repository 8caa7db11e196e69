#pragma once

#include <cstdint>

namespace pelto {

// A character that CP437 lacks, held beside the text at position `pos` (an index into the
// CP437 text).
struct ForeignChar {
    int32_t pos;
    char32_t code;
    friend bool operator==(const ForeignChar&, const ForeignChar&) = default;
};

// The byte that stands in the CP437 text where a foreign character is, so that byte-only code
// sees a non-letter, non-space, non-line-end character. Only the buffer's side store tells
// whether a position holds a foreign character: a real "■" has the same byte.
inline constexpr uint8_t foreignPlaceholder = 0xFE;

}  // namespace pelto
