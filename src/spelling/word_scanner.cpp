#include "spelling/word_scanner.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "editor/quote_line.hpp"
#include "editor/word_letters.hpp"
#include "platform/canonical_text.hpp"
#include "platform/cp437.hpp"
#include "platform/message_form.hpp"
#include "platform/text_code.hpp"

namespace pelto {

namespace {

// The letters of CP437 beyond WordLetters: Ç ü é â ... Ü (0x80-0x9A) and á í ó ú ñ Ñ.
bool isOtherCp437Letter(uint8_t ch) {
    return (ch >= 0x80 && ch <= 0x9A) || (ch >= 0xA0 && ch <= 0xA5);
}

// isWordLetter as a table, for the byte loops below; and the wider set, where the placeholder
// of a foreign character counts until its character is looked at.
const std::array<bool, 256> letters = [] {
    std::array<bool, 256> table{};
    for (int c = 0; c < 256; ++c) table[c] = isWordLetter(static_cast<uint8_t>(c));
    return table;
}();
const std::array<bool, 256> wideLetters = [] {
    std::array<bool, 256> table = letters;
    for (int c = 0; c < 256; ++c)
        table[c] = table[c] || isOtherCp437Letter(static_cast<uint8_t>(c));
    table[foreignPlaceholder] = true;
    return table;
}();

// The letters of the Latin, Greek and Cyrillic blocks (the Greek accents and signs are none).
bool isForeignLetter(char32_t code) {
    return (code >= 0xC0 && code <= 0x24F && code != 0xD7 && code != 0xF7) || code == 0x386 ||
           (code >= 0x388 && code <= 0x3FF) || (code >= 0x400 && code <= 0x52F);
}

}  // namespace

WordScanner::WordScanner(const TextBuffer& text, const WordWalk& walk)
    : text_(text),
      store_(text.store),
      cursor_(text.cursor),
      gapSize_(text.gapSize),
      length_(text.textLength),
      walk_(walk),
      letters_(walk.wideLetters ? wideLetters.data() : letters.data()) {}

bool WordScanner::isLetter(TextPos pos) const {
    const uint8_t ch = at(pos);
    // A mark belongs to the letter before it: "u" with U+0308 is "ü".
    if (ch == foreignPlaceholder && text_.joinsBefore(pos)) return isLetter(pos - 1);
    if (!letters_[ch]) return false;
    return ch != foreignPlaceholder || !walk_.wideLetters || isForeignLetter(text_.foreignAt(pos));
}

TextPos WordScanner::nextWordStart(TextPos pos) const {
    while (pos < length_ && !isLetter(pos)) ++pos;
    return pos;
}

TextPos WordScanner::wordStart(TextPos pos) const {
    if (pos >= length_ || !isLetter(pos)) return pos;
    while (pos > 0 && isLetter(pos - 1)) --pos;
    return pos;
}

TextPos WordScanner::wordEnd(TextPos pos) {
    wordLength_ = 0;
    foreign_.clear();
    bool composable = false;
    for (; pos < length_; ++pos) {
        if (!isLetter(pos)) break;
        if (wordLength_ == maxCheckedWord) continue;
        const uint8_t ch = at(pos);
        word_[wordLength_++] = static_cast<char>(ch);
        if (ch != foreignPlaceholder) continue;
        const char32_t code = text_.foreignAt(pos);
        if (code == 0) continue;
        foreign_.push_back(code);
        composable = composable || canonical::affectsComposition(code);
    }
    if (composable) compose();
    return pos;
}

void WordScanner::compose() {
    std::u32string codes;
    size_t next = 0;
    for (size_t i = 0; i < wordLength_; ++i) {
        const auto ch = static_cast<uint8_t>(word_[i]);
        codes += ch == foreignPlaceholder && next < foreign_.size() ? foreign_[next++]
                                                                    : cp437::codeOfByte(ch);
    }
    wordLength_ = 0;
    foreign_.clear();
    for (char32_t code : canonical::composed(codes)) {
        const int byte = cp437::fromUnicode(code);
        word_[wordLength_++] = static_cast<char>(byte >= 0 ? byte : foreignPlaceholder);
        if (byte < 0) foreign_.push_back(code);
    }
}

bool WordScanner::isSkipped(TextPos pos) {
    if (pos < walk_.checkedFrom) return true;
    if (pos < lineStart_ || pos > lineEnd_) {
        lineStart_ = text_.startOfLine(pos);
        lineEnd_ = text_.endOfLine(pos);
        firstQuote_ = isQuoteLine(text_, lineStart_, lineEnd_)
                          ? text_.findChar('>', lineStart_, std::min(lineEnd_, length_ - 1))
                          : -1;
        commentLine_ = walk_.comments.holds(text_, lineStart_);
    }
    if (commentLine_) return true;
    if (firstQuote_ < 0) return false;
    return walk_.skipQuotes || pos < firstQuote_;
}

}  // namespace pelto
