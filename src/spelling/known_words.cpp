/*
 * Turns a word of CP437 bytes plus a separate list of foreign characters into one verdict, known
 * or not. contains tries the learned words first and converts the word to UTF-8 only when the
 * system dictionary has to be asked. containsAsWritten repeats that question with a neighbouring
 * stop or hyphen attached, and writtenForm builds the matching key.
 */
#include "spelling/known_words.hpp"

#include "platform/cp437.hpp"
#include "platform/message_form.hpp"
#include "spelling/dictionary.hpp"
#include "spelling/system_dictionary.hpp"
#include "spelling/word_scanner.hpp"

namespace pelto {

bool KnownWords::contains(std::string_view word, std::span<const char32_t> foreign) const {
    // The learned dictionary holds CP437 words only.
    if (foreign.empty() && learnedKnows(word)) return true;
    return system_ != nullptr && system_->accepts(wordToUtf8(word, foreign));
}

bool KnownWords::learnedKnows(std::string_view word) const {
    return system_ != nullptr ? learned_.ContainsSpelling(word) : learned_.Contains(word);
}

bool KnownWords::containsAsWritten(std::string_view word, std::span<const char32_t> foreign,
                                   const WordSurroundings& s) const {
    if (system_ == nullptr || !s.any()) return false;
    const std::string utf8 = wordToUtf8(word, foreign);
    // Each mark is tried alone: a word with hyphens on both sides is asked as "x-" and "-x" but
    // not as "-x-", whereas writtenForm puts all its marks into one key.
    return (s.stopAfter && system_->accepts(utf8 + ".")) ||
           (s.hyphenAfter && system_->accepts(utf8 + "-")) ||
           (s.hyphenBefore && system_->accepts("-" + utf8));
}

std::string writtenForm(std::string_view utf8, const WordSurroundings& s) {
    std::string written;
    if (s.hyphenBefore) written += '-';
    written += utf8;
    if (s.stopAfter) written += '.';
    if (s.hyphenAfter) written += '-';
    return written;
}

std::string wordToUtf8(std::string_view word, std::span<const char32_t> foreign) {
    std::string utf8;
    utf8.reserve(word.size() * 2);
    size_t next = 0;
    for (char c : word) {
        const auto byte = static_cast<uint8_t>(c);
        // Foreign characters are used up from left to right, so the second placeholder takes
        // foreign[1]. Once the list is used up, a placeholder byte is written as its own CP437
        // glyph instead of reading past the end.
        if (byte == foreignPlaceholder && next < foreign.size())
            cp437::appendUtf8(utf8, foreign[next++]);
        else
            cp437::appendUtf8(utf8, cp437::glyphOf(byte));
    }
    return utf8;
}

}  // namespace pelto
