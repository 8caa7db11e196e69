#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace pelto {

class Dictionary;

// The number of single-letter edits (insert, delete, replace, swap two neighbours) that turn a
// into b, or maxEdits + 1 when it takes more than maxEdits.
size_t editDistance(std::string_view a, std::string_view b, size_t maxEdits);

// The learned words up to two edits away from word (CP437), nearest first, at most limit of
// them, never word itself: in the spellings they were learned in (the first letter raised when
// word starts with a capital), else in their stored canonical form (the first letter small when
// word starts small).
std::vector<std::string> nearLearnedWords(const Dictionary& dictionary, std::string_view word,
                                          size_t limit);

}  // namespace pelto
