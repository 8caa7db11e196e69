#pragma once

#include <string_view>

#include "editor/text_buffer.hpp"

namespace pelto {

// The header block that a draft starts with when a mail or news program lets the user edit the
// headers: lines "Name: value" (the name printable ASCII without blanks) and continuation lines
// that start with a blank or a tab, up to the first empty line; an mbox "From " line may come
// first. It counts only when every line up to the empty one (or up to the end of the text) is
// such a line and one of them names a field that mail or news use, so that a body line such as
// "Hallo: wie geht's" starts no block.
//
// Returns where the block ends: the start of the empty line, or the end of the text when there
// is none; 0 when the text starts with no header block.
TextPos headerBlockEnd(const TextBuffer& text);

// The start of the first line that does not begin with byte 1, the mark of a header line.
TextPos behindMarkedHeaderLines(const TextBuffer& text);

// The start of the first line in 0 .. blockEnd-1 that holds the field `name` (in any case), or
// -1 when none does.
TextPos findHeaderField(const TextBuffer& text, TextPos blockEnd, std::string_view name);

// The end of the field whose first line starts at pos: the CR ending its last continuation line,
// or the end of the text.
TextPos headerFieldEnd(const TextBuffer& text, TextPos pos, TextPos blockEnd);

}  // namespace pelto
