/*
 * Finds the words of a text buffer for checking and tells which positions are to be left out. A
 * caller goes from nextWordStart() to wordEnd(), which also leaves the word's letters in word_ for
 * use until its next call. isSkipped() remembers the bounds of the line it last looked at, and
 * these hold only while the text stays unchanged.
 */
#include "spelling/word_scanner.hpp"

#include <algorithm>
#include <array>

#include "editor/word_letters.hpp"
#include "message/special_chars.hpp"

namespace pelto {

namespace {

// isWordLetter as a table, for the byte loops below.
const std::array<bool, 256> letters = [] {
    std::array<bool, 256> table{};
    for (int c = 0; c < 256; ++c) table[c] = isWordLetter(static_cast<uint8_t>(c));
    return table;
}();

}  // namespace

WordScanner::WordScanner(const TextBuffer& text, bool skipQuotes, TextPos checkedFrom)
    : text_(text),
      store_(text.store),
      cursor_(text.cursor),
      gapSize_(text.gapSize),
      length_(text.textLength),
      skipQuotes_(skipQuotes),
      checkedFrom_(checkedFrom) {}

TextPos WordScanner::nextWordStart(TextPos pos) const {
    while (pos < length_ && !letters[at(pos)]) ++pos;
    return pos;
}

TextPos WordScanner::wordEnd(TextPos pos) {
    wordLength_ = 0;
    for (; pos < length_; ++pos) {
        const uint8_t ch = at(pos);
        if (!letters[ch]) break;
        // Letters past maxCheckedWord are not stored, but the scan still runs to the real end, so
        // the rest of a long word is not taken for a new one.
        if (wordLength_ < maxCheckedWord) word_[wordLength_++] = static_cast<char>(ch);
    }
    return pos;
}

bool WordScanner::isSkipped(TextPos pos) {
    if (pos < checkedFrom_) return true;
    // Neighbouring words mostly share a line, so its bounds and first ">" are looked up only when
    // pos leaves it.
    if (pos < lineStart_ || pos > lineEnd_) {
        lineStart_ = text_.startOfLine(pos);
        lineEnd_ = text_.endOfLine(pos);
        firstQuote_ = isQuoteLine(text_, lineStart_, lineEnd_)
                          ? text_.findChar('>', lineStart_, std::min(lineEnd_, length_ - 1))
                          : -1;
    }
    if (firstQuote_ < 0) return false;
    // In "AB> Text" the letters before the ">" are left out in either mode, while "Text" is left
    // out only with skipQuotes_.
    return skipQuotes_ || pos < firstQuote_;
}

}  // namespace pelto
