#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/message_file.hpp"

namespace pelto {

// The CP437 stand-in for a character that CP437 lacks, as the C library transliterates it
// ("€" becomes "EUR", "„" becomes ",,"); none when it knows no stand-in.
std::optional<std::string> transliterate(char32_t code);

// The stand-in for a character an 8-bit set lacks, as the C library transliterates it into that
// set, as CP437 text; none when it knows none or the stand-in is no CP437 text.
std::optional<std::string> transliterate(char32_t code, EightBitSet set);

// Text as a text in an 8-bit set, or in CP437 for none, can hold it: each character the set lacks
// (a CP437 byte's glyph or a foreign character, positions relative to text, ascending) becomes
// its stand-in in the set, or `missing` where there is none.
struct FittedText {
    std::string text;                  // CP437
    std::vector<ForeignChar> foreign;  // relative to text, ascending
    bool standInMissing = false;       // some character had no stand-in
};
FittedText fitToCharacterSet(std::string_view text, std::span<const ForeignChar> foreign,
                             EightBitSet set, std::string_view missing);

// CP437 text whose characters that CP437 lacks (positions relative to text, ascending) are
// replaced by their stand-ins, or by "?" where there is none, so that nothing disappears.
std::string withStandIns(std::string_view text, std::span<const ForeignChar> foreign);

}  // namespace pelto
