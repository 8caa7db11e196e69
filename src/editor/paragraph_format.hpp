#pragma once

#include <cstdint>
#include <string>

#include "editor/text_buffer.hpp"

namespace pelto {

// The quote prefix of pos's line: from the line start up to and including the last ">" among
// its first eight characters; empty when there is none.
std::string quotePrefix(const TextBuffer& buffer, TextPos pos);

// Free memory in bytes, 0 when unknown.
using FreeMemoryProbe = uint64_t (*)();

// Re-breaks the marked paragraphs to lines of at most wrapColumn characters, keeping each
// paragraph's quote prefix at the start of its lines. A paragraph is a run of lines with the
// same prefix; empty lines, lines of a prefix alone, signatures from their "-- " line on and
// the header block stay as they are and end paragraphs. Text before a block that starts
// inside a line stays on its own line, and the rest of a line the block ends in follows on a new
// line behind the last prefix. Afterwards the cursor stands behind the new text and nothing is
// marked. When the paragraph copies do not fit into free memory, it says so and changes nothing.
void reformatParagraphs(TextBuffer& buffer, FreeMemoryProbe freeMemory);

}  // namespace pelto
