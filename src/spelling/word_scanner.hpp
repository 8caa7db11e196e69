#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "editor/comment_lines.hpp"
#include "editor/text_buffer.hpp"

namespace pelto {

// The longest word the spelling check hands to the dictionary.
inline constexpr size_t maxCheckedWord = 255;

// How the spelling functions walk a text.
struct WordWalk {
    bool skipQuotes = false;  // every word of a quote line is left out
    // Words also hold the other letters of CP437 and the letters CP437 lacks ("Café", "Łódź"),
    // as a system dictionary knows them; without one a word is a run of WordLetters.
    bool wideLetters = false;
    // Words before this place are left out (a draft's header block).
    TextPos checkedFrom = 0;
    CommentLines comments;  // their words are left out: the program that handed the text drops them
};

// Walks the words of a text for the spelling functions: runs of letters, and whether a word
// lies in a quote line. Remembers the line of the last test, so a walk costs one pass.
class WordScanner {
  public:
    WordScanner(const TextBuffer& text, const WordWalk& walk);

    // The first letter at or after pos, or the end of the text.
    TextPos nextWordStart(TextPos pos) const;
    // The first letter of the word whose letter pos is (pos itself when it is no letter).
    TextPos wordStart(TextPos pos) const;
    // Past the letters from pos on; with the word's first 255 letters kept for word(), in
    // composed form (NFC): a decomposed "ü" is the letter ü.
    TextPos wordEnd(TextPos pos);
    std::string_view word() const { return {word_, wordLength_}; }
    // The characters CP437 lacks at the placeholders of word(), in order.
    std::span<const char32_t> wordForeign() const { return foreign_; }
    // Whether the word that starts at pos is left out: any word before checkedFrom or in a comment
    // line, any word of a quote line when quote lines are skipped, else the initials before the
    // line's first ">".
    bool isSkipped(TextPos pos);

  private:
    uint8_t at(TextPos pos) const { return pos < cursor_ ? store_[pos] : store_[pos + gapSize_]; }
    bool isLetter(TextPos pos) const;
    // word() and wordForeign() in composed form.
    void compose();

    const TextBuffer& text_;
    const uint8_t* store_;
    TextPos cursor_, gapSize_, length_;
    WordWalk walk_;
    const bool* letters_;                   // the letter table of the walk
    TextPos lineStart_ = 0, lineEnd_ = -1;  // the line of the last quote test
    TextPos firstQuote_ = -1;               // its first ">" when it is a quote line, else -1
    bool commentLine_ = false;              // it is one of the walk's comment lines
    char word_[maxCheckedWord];
    size_t wordLength_ = 0;
    std::vector<char32_t> foreign_;
};

}  // namespace pelto
