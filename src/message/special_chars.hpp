#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "editor/quote_line.hpp"
#include "editor/text_buffer.hpp"
#include "editor/umlaut_transliteration.hpp"
#include "editor/windows_umlauts.hpp"

namespace pelto {

class Editor;

// Whether the text holds one of the special characters; quote lines are left out when the
// special-character options say so. False for an empty text.
bool containsGermanSpecialChars(const TextBuffer& text);

// Replaces every special character (quote lines left out likewise) by its spelling, each as an
// ordinary edit.
void replaceGermanSpecialChars(Editor& editor);

}  // namespace pelto
