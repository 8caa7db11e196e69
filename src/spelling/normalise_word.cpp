/*
 * Maps the spellings of a word to one canonical form: a single pass spells out the special
 * characters, then the case of what was written is settled.
 */
#include "spelling/normalise_word.hpp"

#include <algorithm>
#include <array>

#include "editor/umlaut_transliteration.hpp"

namespace pelto {

namespace {

// The spelling of each byte that UmlautTransliteration replaces, empty for every other byte.
constexpr std::array<std::string_view, 256> spellings = [] {
    std::array<std::string_view, 256> table{};
    for (const Transliteration& t : UmlautTransliteration) table[t.ch] = t.spelling;
    return table;
}();

bool isSmallAscii(char c) {
    return c >= 'a' && c <= 'z';
}

}  // namespace

size_t normaliseWordInto(std::string_view word, char* out) {
    // Cutting the input at 80 bytes bounds the output: at two bytes for each, at most 160 are
    // written, which is the room the caller must give.
    word = word.substr(0, std::min(word.size(), maxWordInput));
    size_t n = 0;
    bool hasSmall = false;
    for (char c : word) {
        const std::string_view spelling = spellings[static_cast<unsigned char>(c)];
        if (spelling.empty()) {
            hasSmall |= isSmallAscii(c);
            out[n++] = c;
        } else {
            // Every spelling holds a small letter.
            hasSmall = true;
            out[n++] = spelling[0];
            out[n++] = spelling[1];
        }
    }
    // "STRASSE" holds no small letter, so it becomes "strasse" here and "Strasse" below; "McAdam"
    // passes unchanged.
    if (!hasSmall)
        for (size_t i = 0; i < n; ++i) out[i] = static_cast<char>(out[i] + 32);
    if (n > 0 && isSmallAscii(out[0])) out[0] = static_cast<char>(out[0] - 32);
    return n;
}

void NormaliseWord(std::string& word) {
    char buffer[maxNormalisedWord];
    // The form is built in a separate buffer, since a two-letter spelling would overwrite input
    // not read yet.
    word.assign(buffer, normaliseWordInto(word, buffer));
}

}  // namespace pelto
