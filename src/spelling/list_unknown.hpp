#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "editor/text_buffer.hpp"
#include "spelling/word_scanner.hpp"

namespace pelto {

// What of a draft's header block the check leaves out; nothing when not given.
using HeaderOf = std::function<LeftOutHeader(const TextBuffer& text)>;

// The batch check: `--list-unknown [--dictionary FILE.wob] [--system-dictionary
// NAME[,NAME...]|none] FILE...` (the arguments after "--list-unknown"; file names as the file
// system has them, "-" for standard input). Prints every word of the files that neither the learned
// nor a system dictionary knows, once, in order of appearance, one per line, in the locale's
// character set; quote lines are left out and Windows umlauts converted as the options say. Without
// --dictionary the dictionary of the options is used, without --system-dictionary the ones of the
// settings. Returns the exit code: 0, or 2 when a file, the learned dictionary or a system
// dictionary cannot be read or the arguments are wrong (said on err); a file that cannot be read
// does not stop the others, nor does a system dictionary of the settings, but one named on the
// command line does. Once the list is written, finished (when given) is called with the exit code
// while the dictionaries are still held: a program that ends there spares itself taking them down.
int listUnknown(const std::vector<std::string>& args, std::FILE* out, std::FILE* err,
                const HeaderOf& headerOf = {}, const std::function<void(int)>& finished = {});

}  // namespace pelto
