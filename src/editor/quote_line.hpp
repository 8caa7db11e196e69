#pragma once

#include "editor/text_buffer.hpp"

namespace pelto {

// A line first .. last (its last character before the line break) is a quote line when ">"
// occurs anywhere in it; a line of fewer than two characters never is.
bool isQuoteLine(const TextBuffer& text, TextPos first, TextPos last);

}  // namespace pelto
