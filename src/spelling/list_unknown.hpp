#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "editor/text_buffer.hpp"

namespace pelto {

// Where the words of a text worth checking begin (a draft's header block lies before); the whole
// text when not given.
using CheckedFrom = std::function<TextPos(const TextBuffer& text)>;

// The batch check: `--list-unknown [--dictionary FILE.wob] FILE...` (the arguments after
// "--list-unknown"). Prints every word of the files that the dictionary does not know, once,
// in order of appearance, one per line; quote lines are left out as the options say. Without
// --dictionary the dictionary of the options is used. Returns the exit code: 0, or 2 when a
// file or the dictionary cannot be read or the arguments are wrong (said on err).
int listUnknown(const std::vector<std::string>& args, std::FILE* out, std::FILE* err,
                const CheckedFrom& checkedFrom = {});

}  // namespace pelto
