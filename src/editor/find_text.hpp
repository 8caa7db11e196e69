#pragma once

#include <cstdint>
#include <string_view>

#include "editor/text_buffer.hpp"

namespace pelto {

// The first position at or after `from` where text matches, or -1. Options are editorOptions
// bits: efCaseSensitive (otherwise only a-z and A-Z are equal to each other) and
// efWholeWordsOnly (the match may have no word letter right before or after it). A "■" of the
// text never matches a character that CP437 lacks. An empty text matches at `from`.
TextPos findMatch(const TextBuffer& buffer, TextPos from, std::string_view text, uint16_t options);

}  // namespace pelto
