#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "editor/comment_lines.hpp"
#include "editor/text_buffer.hpp"
#include "platform/message_form.hpp"

namespace pelto {

// The longest word the spelling check hands to the dictionary.
inline constexpr size_t maxCheckedWord = 255;

// The words of a draft's header block that the spelling functions leave out: those before end,
// but for the ones in [checkedFrom, checkedTo) (the subject, which is prose).
struct LeftOutHeader {
    TextPos end = 0;
    TextPos checkedFrom = 0;
    TextPos checkedTo = 0;

    bool leavesOut(TextPos pos) const {
        return pos < end && (pos < checkedFrom || pos >= checkedTo);
    }
    // The same for a copy of the text that starts at from.
    LeftOutHeader shiftedBy(TextPos from) const {
        return {std::max(end - from, 0), checkedFrom - from, checkedTo - from};
    }
    friend bool operator==(const LeftOutHeader&, const LeftOutHeader&) = default;
};

// How the spelling functions walk a text.
struct WordWalk {
    bool skipQuotes = false;  // every word of a quote line is left out
    // Words also hold the other letters of CP437 and the letters CP437 lacks ("Café", "Łódź"),
    // as a system dictionary knows them; without one a word is a run of WordLetters.
    bool wideLetters = false;
    LeftOutHeader header;
    CommentLines comments;  // their words are left out: the program that handed the text drops them
};

// Whether pos of text holds a letter of a word (a mark joining a letter counts); wide as in
// WordWalk::wideLetters.
bool isWordLetter(const TextBuffer& text, TextPos pos, bool wide);

// What stands right beside a word and may belong to it as it is written: the full stop of an
// abbreviation ("bzw."), the hyphen of a suspended compound ("Verbindungs- und", "und -gruppen").
struct WordSurroundings {
    bool stopAfter = false;
    bool hyphenAfter = false;
    bool hyphenBefore = false;
    bool any() const { return stopAfter || hyphenAfter || hyphenBefore; }
};

// Walks the words of a text for the spelling functions: runs of letters, and whether a word
// lies in a quote line. Links (scheme:// and www.), e-mail addresses and file paths hold no
// words. Remembers the line of the last quote test, so a walk costs one pass.
class WordScanner {
  public:
    WordScanner(const TextBuffer& text, const WordWalk& walk);

    // The first letter at or after pos that is not part of a link, an address or a path, or the
    // end of the text.
    TextPos nextWordStart(TextPos pos);
    // Whether pos holds a letter of a word (a mark joining a letter counts).
    bool isLetter(TextPos pos) const {
        // Only a placeholder needs the foreign character or the letter before it; the others are
        // told by a table, inline, as a walk asks about every byte.
        const uint8_t ch = at(pos);
        return ch != foreignPlaceholder ? (*letters_)[ch]
                                        : isWordLetter(text_, pos, walk_.wideLetters);
    }
    // The first letter of the word whose letter pos is (pos itself when it is no letter).
    TextPos wordStart(TextPos pos) const;
    // Past the letters from pos on; with the word's first 255 letters kept for word(), in
    // composed form (NFC): a decomposed "ü" is the letter ü.
    TextPos wordEnd(TextPos pos);
    std::string_view word() const { return {word_, wordLength_}; }
    // The characters CP437 lacks at the placeholders of word(), in order.
    std::span<const char32_t> wordForeign() const { return foreign_; }
    // What stands beside the word from start to end.
    WordSurroundings surroundings(TextPos start, TextPos end) const;
    // Whether the word that starts at pos is left out: any word of the header block the walk
    // leaves out or of a comment line, any word of a quote line when quote lines are skipped, else
    // the initials before the line's first ">".
    bool isSkipped(TextPos pos);

  private:
    uint8_t at(TextPos pos) const { return text_.charAt(pos); }
    // Whether the run of characters without blanks around pos is a link, an address or a path;
    // remembered for the run's other words.
    bool inPassedOverRun(TextPos pos);
    // word() and wordForeign() in composed form.
    void compose();

    const TextBuffer& text_;
    TextPos length_;
    WordWalk walk_;
    const std::array<bool, 256>* letters_;  // the letters of the walk (WordWalk::wideLetters)
    TextPos lineStart_ = 0, lineEnd_ = -1;  // the line of the last quote test
    TextPos firstQuote_ = -1;               // its first ">" when it is a quote line, else -1
    TextPos runStart_ = 0, runEnd_ = 0;     // the run of the last inPassedOverRun
    bool runPassedOver_ = false;            // its answer
    bool commentLine_ = false;              // it is one of the walk's comment lines
    char word_[maxCheckedWord];
    size_t wordLength_ = 0;
    std::vector<char32_t> foreign_;
};

}  // namespace pelto
