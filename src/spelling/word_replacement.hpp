#pragma once

#include <optional>
#include <string>
#include <vector>

#include "editor/text_buffer.hpp"

namespace pelto {

class Editor;

// A word that replaces one of the text, as text of the editor: CP437 bytes, with placeholders for
// the characters CP437 lacks (kept only by a text that keeps them).
struct Replacement {
    std::string bytes;
    std::vector<ForeignChar> foreign;
};

// The UTF-8 word as the text can hold it; none when it holds a character the text cannot keep.
std::optional<Replacement> asReplacement(const std::string& utf8, bool keepsForeign);

// Puts the replacement in the place of the text from start to end, the cursor behind it.
void replaceWord(Editor& editor, TextPos start, TextPos end, const Replacement& replacement);

}  // namespace pelto
