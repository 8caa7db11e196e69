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

// The wider set of letters, where the placeholder of a foreign character counts until its
// character is looked at.
const std::array<bool, 256> wideLetters = [] {
    std::array<bool, 256> table = wordLetters;
    for (int c = 0; c < 256; ++c)
        table[c] = table[c] || isOtherCp437Letter(static_cast<uint8_t>(c));
    table[foreignPlaceholder] = true;
    return table;
}();

bool isBlank(uint8_t ch) {
    return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n';
}

bool isAsciiAlnum(uint8_t ch) {
    return (ch >= '0' && ch <= '9') || ((ch | 0x20) >= 'a' && (ch | 0x20) <= 'z');
}

// What may stand around a link or a path in prose: "(siehe <https://...>)".
bool isOpening(uint8_t ch) {
    return ch == '(' || ch == '<' || ch == '[' || ch == '"' || ch == '\'' || ch == 0xAE;
}

// What may stand after a link or a path in prose: "siehe /etc/fstab.", "(<https://...>)".
bool isClosing(uint8_t ch) {
    switch (ch) {
        case '.':
        case ',':
        case ';':
        case ':':
        case '!':
        case '?':
        case ')':
        case '>':
        case ']':
        case '"':
        case '\'':
            return true;
        default:
            return false;
    }
}

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if ((static_cast<uint8_t>(s[i]) | 0x20) != static_cast<uint8_t>(prefix[i])) return false;
    return true;
}

// Whether a run of characters without blanks is a link (scheme:// or www.), an e-mail address or
// a file path (/etc/fstab, ~/.profile, ./configure, C:\tmp, bench/spelling.sh), which hold no words
// to check. "und/oder" is words.
bool isPassedOver(std::string_view run) {
    // Each kind holds one of these; most runs are words of prose.
    if (std::none_of(run.begin(), run.end(),
                     [](char c) { return c == '/' || c == '\\' || c == '@' || c == '.'; }))
        return false;
    while (!run.empty() && isOpening(static_cast<uint8_t>(run.front()))) run.remove_prefix(1);
    if (run.find("://") != std::string_view::npos || startsWithNoCase(run, "www.")) return true;
    if (run.starts_with('/') || run.starts_with("~/") || run.starts_with("./") ||
        run.starts_with("../") || run.find('\\') != std::string_view::npos)
        return run.size() > 1;
    const size_t at = run.find('@');
    if (at != std::string_view::npos && at > 0 && at + 1 < run.size() &&
        isAsciiAlnum(static_cast<uint8_t>(run[at - 1])) &&
        isAsciiAlnum(static_cast<uint8_t>(run[at + 1])))
        return true;
    // A relative path: a folder, then a name with an extension.
    const size_t slash = run.rfind('/');
    if (slash == std::string_view::npos || slash == 0) return false;
    const size_t dot = run.find('.', slash);
    return dot != std::string_view::npos && dot + 1 < run.size() &&
           isAsciiAlnum(static_cast<uint8_t>(run[dot + 1]));
}

// The letters of the Latin, Greek and Cyrillic blocks (the Greek accents and signs are none).
bool isForeignLetter(char32_t code) {
    return (code >= 0xC0 && code <= 0x24F && code != 0xD7 && code != 0xF7) || code == 0x386 ||
           (code >= 0x388 && code <= 0x3FF) || (code >= 0x400 && code <= 0x52F);
}

}  // namespace

WordScanner::WordScanner(const TextBuffer& text, const WordWalk& walk)
    : text_(text),
      length_(text.textLength),
      walk_(walk),
      letters_(walk.wideLetters ? &wideLetters : &wordLetters) {}

bool isWordLetter(const TextBuffer& text, TextPos pos, bool wide) {
    const uint8_t ch = text.charAt(pos);
    // A mark belongs to the letter before it: "u" with U+0308 is "ü".
    if (ch == foreignPlaceholder && text.joinsBefore(pos)) return isWordLetter(text, pos - 1, wide);
    if (!(wide ? wideLetters : wordLetters)[ch]) return false;
    return ch != foreignPlaceholder || !wide || isForeignLetter(text.foreignAt(pos));
}

TextPos WordScanner::nextWordStart(TextPos pos) {
    for (;;) {
        while (pos < length_ && !isLetter(pos)) ++pos;
        if (pos >= length_ || !inPassedOverRun(pos)) return pos;
        pos = runEnd_;
    }
}

bool WordScanner::inPassedOverRun(TextPos pos) {
    if (pos >= runStart_ && pos < runEnd_) return runPassedOver_;
    // What tells a link, an address or a path lies in its first characters; and a run longer than
    // this is none anyone writes in prose.
    constexpr TextPos looked = 256;
    runStart_ = pos;
    while (runStart_ > 0 && !isBlank(at(runStart_ - 1)) && pos - runStart_ < looked) --runStart_;
    char run[looked];
    size_t n = 0;
    for (runEnd_ = runStart_; runEnd_ < length_ && !isBlank(at(runEnd_)); ++runEnd_)
        if (n < sizeof run) run[n++] = static_cast<char>(at(runEnd_));
    // Trailing punctuation belongs to the sentence: "siehe /etc/fstab." is a path.
    while (n > 0 && isClosing(static_cast<uint8_t>(run[n - 1]))) --n;
    runPassedOver_ = isPassedOver({run, n});
    return runPassedOver_;
}

WordSurroundings WordScanner::surroundings(TextPos start, TextPos end) const {
    WordSurroundings s;
    if (end < length_) {
        const uint8_t after = at(end);
        s.stopAfter = after == '.';
        s.hyphenAfter = after == '-' && (end + 1 == length_ || !isLetter(end + 1));
    }
    s.hyphenBefore = start > 0 && at(start - 1) == '-' && (start == 1 || !isLetter(start - 2));
    return s;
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
    if (walk_.header.leavesOut(pos)) return true;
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
