#pragma once

#include <span>
#include <string_view>

#include "editor/text_buffer.hpp"

namespace pelto {

// The string the quote dialog offers every time.
inline constexpr std::string_view defaultQuoteString = " > ";
inline constexpr size_t maxQuoteLength = 20;

// Puts quote (holding the characters that CP437 lacks in foreign, positions relative to it) at
// the first column of every line that holds a marked character; a line starting
// exactly at the selection's end gets none. Afterwards nothing is marked and the cursor stands
// behind the string put in last (at the start of the last line for an empty string). Without
// memory it reports once and stops; the lines quoted until then stay quoted.
void quoteMarkedLines(TextBuffer& buffer, std::string_view quote,
                      std::span<const ForeignChar> foreign = {});

}  // namespace pelto
