#pragma once

#include <optional>
#include <string>

namespace pelto {

// The CP437 stand-in for a character that CP437 lacks, as the C library transliterates it
// ("€" becomes "EUR", "„" becomes ",,"); none when it knows no stand-in.
std::optional<std::string> transliterate(char32_t code);

}  // namespace pelto
