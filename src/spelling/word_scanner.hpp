#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "editor/text_buffer.hpp"

namespace pelto {

// The longest word the spelling check hands to the dictionary.
inline constexpr size_t maxCheckedWord = 255;

// Walks the words of a text for the spelling functions: runs of WordLetters, and whether a word
// lies in a quote line. Remembers the line of the last test, so a walk costs one pass.
class WordScanner {
  public:
    // Words before checkedFrom (a draft's header block) are left out.
    WordScanner(const TextBuffer& text, bool skipQuotes, TextPos checkedFrom = 0);

    // The first letter at or after pos, or the end of the text.
    TextPos nextWordStart(TextPos pos) const;
    // Past the letters from pos on; with the word's first 255 letters kept for word().
    TextPos wordEnd(TextPos pos);
    std::string_view word() const { return {word_, wordLength_}; }
    // Whether the word that starts at pos is left out: any word before checkedFrom, any word of
    // a quote line when quote lines are skipped, else the initials before the line's first ">".
    bool isSkipped(TextPos pos);

  private:
    uint8_t at(TextPos pos) const { return pos < cursor_ ? store_[pos] : store_[pos + gapSize_]; }

    const TextBuffer& text_;
    const uint8_t* store_;
    TextPos cursor_, gapSize_, length_;
    bool skipQuotes_;
    TextPos checkedFrom_;
    TextPos lineStart_ = 0, lineEnd_ = -1;  // the line of the last quote test
    TextPos firstQuote_ = -1;               // its first ">" when it is a quote line, else -1
    char word_[maxCheckedWord];
    size_t wordLength_ = 0;
};

}  // namespace pelto
