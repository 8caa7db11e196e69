#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pelto {

// The longest word the dictionary looks at, and the longest canonical form it can become once
// every special character is spelt with two letters.
inline constexpr size_t maxWordInput = 80;
inline constexpr size_t maxNormalisedWord = 2 * maxWordInput;

// The canonical form of a word, written into out (room for maxNormalisedWord bytes); returns
// its length. At most the first 80 characters count; umlauts and ß are spelt out; a word
// without a small letter is lowered first; the first letter is raised.
size_t normaliseWordInto(std::string_view word, char* out);

// Rewrites the word in place into its canonical form.
void NormaliseWord(std::string& word);

}  // namespace pelto
