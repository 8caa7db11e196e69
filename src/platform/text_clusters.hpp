#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/message_form.hpp"

namespace pelto {

// A character of a short CP437 text with the characters CP437 lacks beside it (a typed line, a
// paragraph): a grapheme cluster, with what drawing puts into its first cell.
struct TextCluster {
    int32_t pos;       // its first byte
    int cells;         // what terminals give it
    char32_t foreign;  // 0 for a CP437 byte with nothing joined; a cluster code for several
    char32_t mark;     // a mark drawn over it, or 0
};

// The characters of text, in order (foreign: positions relative to text, ascending). Only a
// character that CP437 lacks joins the one before it, as in the text view.
std::vector<TextCluster> clustersOf(std::string_view text, std::span<const ForeignChar> foreign);

}  // namespace pelto
