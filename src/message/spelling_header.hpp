#pragma once

#include "editor/text_buffer.hpp"
#include "spelling/word_scanner.hpp"

namespace pelto {

// What the spelling functions leave out of a draft's header block: every field but the text of
// the subject (its reply and forward marks such as "Re:" and "AW:" left out too), which goes out
// as prose.
LeftOutHeader spellingHeader(const TextBuffer& text);

}  // namespace pelto
