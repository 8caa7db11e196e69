#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/message_file.hpp"

namespace pelto {

// The CP437 stand-in for a character that CP437 lacks, as the C library transliterates it
// ("€" becomes "EUR", "„" becomes ",,"); none when it knows no stand-in.
std::optional<std::string> transliterate(char32_t code);

// CP437 text whose characters that CP437 lacks (positions relative to text, ascending) are
// replaced by their stand-ins, or by "?" where there is none, so that nothing disappears.
std::string withStandIns(std::string_view text, std::span<const ForeignChar> foreign);

}  // namespace pelto
