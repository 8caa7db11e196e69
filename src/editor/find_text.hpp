#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "editor/text_buffer.hpp"

namespace pelto {

// The first position at or after `from` where text matches, or -1. Options are editorOptions
// bits: efCaseSensitive (otherwise only a-z and A-Z are equal to each other) and
// efWholeWordsOnly (the match may have no word letter right before or after it). foreign: the
// characters that CP437 lacks in text (positions relative to it); each matches only itself, and
// a "■" of the text only a real "■". An empty text matches at `from`.
TextPos findMatch(const TextBuffer& buffer, TextPos from, std::string_view text, uint16_t options,
                  std::span<const ForeignChar> foreign = {});

// A match and where it ends: canonically equal text ("u" with U+0308 for "ü") matches too, and
// may be longer or shorter than the text searched for.
struct TextMatch {
    TextPos at = -1;  // -1: none
    TextPos end = -1;
};
TextMatch findSpan(const TextBuffer& buffer, TextPos from, std::string_view text, uint16_t options,
                   std::span<const ForeignChar> foreign = {});

}  // namespace pelto
