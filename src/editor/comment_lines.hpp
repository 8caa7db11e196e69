#pragma once

#include <cstdint>
#include <string>

namespace pelto {

class TextBuffer;

// The lines of a text that the program which handed it over drops itself (git's comment lines,
// and everything from its scissors line on): shown like header lines, left alone by reformatting
// and spelling.
struct CommentLines {
    std::string marker;      // a line starting with it is a comment; empty: the text has none
    int32_t tailStart = -1;  // the start of the line from which on every line is one; -1: none

    // Whether the line starting at lineStart is such a line.
    bool holds(const TextBuffer& text, int32_t lineStart) const;
    // The same lines in a copy of the text that starts at from.
    CommentLines shiftedBy(int32_t from) const;
};

}  // namespace pelto
