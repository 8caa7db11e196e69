#pragma once

#include <cstddef>
#include <cstdint>

// Counting the line ends of a file's bytes while they are read, in bit masks of 64 or 16 bytes.
namespace pelto {

struct LineEndCount {
    int64_t lineFeeds = 0;
    int64_t carriageReturns = 0;
    bool crlf = false;  // a CR LF pair, the first of which may be the byte before
};

// The line ends of n bytes; crBefore: the byte before them is a CR.
LineEndCount countLineEnds(const uint8_t* p, size_t n, bool crBefore);

}  // namespace pelto
