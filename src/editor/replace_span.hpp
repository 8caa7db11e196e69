#pragma once

#include <string_view>

#include "editor/text_buffer.hpp"

namespace pelto {

// Replaces the text from .. to (end excluded) by text in one change through replaceMarked, the
// cursor behind the new text and nothing selected. Work over a whole block goes through here so
// that the gap moves once and the store grows once, however many places change. When the store
// cannot grow to the new length it returns false and nothing is changed or reported, so the
// caller can fall back to changing one place at a time.
bool replaceSpan(TextBuffer& buffer, TextPos from, TextPos to, std::string_view text);

}  // namespace pelto
