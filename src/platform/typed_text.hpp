#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/message_form.hpp"

namespace pelto {

// The UTF-8 of a line as input lines hold it, for what keeps it outside the program (a file
// name, the history file): CP437 bytes, below 0x80 as they are and above as their glyphs, with
// the characters that CP437 lacks (positions relative to text, ascending) in their places.
// pastedTextOf reads it back.
std::string utf8OfTyped(std::string_view text, std::span<const ForeignChar> foreign);

}  // namespace pelto
