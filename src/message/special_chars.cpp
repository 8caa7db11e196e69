#include "message/special_chars.hpp"

#include <algorithm>
#include <cstring>
#include <vector>

#include "editor/editor.hpp"
#include "editor/options.hpp"

namespace pelto {

namespace {

std::string_view spellingOf(uint8_t ch) {
    for (const auto& t : UmlautTransliteration)
        if (t.ch == ch) return t.spelling;
    return {};
}

// Byte tables, so the whole-text scans of long messages cost one lookup per byte.
struct ByteTables {
    std::array<bool, 256> special{};
};

constexpr ByteTables makeTables() {
    ByteTables t;
    for (const auto& u : UmlautTransliteration) t.special[u.ch] = true;
    return t;
}

constexpr ByteTables tables = makeTables();

bool isSpecialChar(uint8_t ch) {
    return tables.special[ch];
}

// Calls check(i) for each byte of bytes[0 .. n) that lies at or above 0x80, until it answers
// true. Every character these scans look for is such a byte, so plain ASCII is passed over 64
// bytes at a time, and within those 64 only the words holding such a byte are looked into.
template <class Check>
bool anyHighByte(const uint8_t* bytes, size_t n, Check check) {
    constexpr uint64_t highBits = 0x8080808080808080ull;
    constexpr size_t wordsPerStretch = 8;
    const auto checkBytes = [&](size_t from, size_t to) {
        for (size_t k = from; k < to; ++k)
            if ((bytes[k] & 0x80) && check(k)) return true;
        return false;
    };
    size_t i = 0;
    for (; i + 8 * wordsPerStretch <= n; i += 8 * wordsPerStretch) {
        uint64_t words[wordsPerStretch];
        std::memcpy(words, bytes + i, sizeof words);
        const uint64_t all =
            words[0] | words[1] | words[2] | words[3] | words[4] | words[5] | words[6] | words[7];
        if ((all & highBits) == 0) continue;
        for (size_t w = 0; w < wordsPerStretch; ++w)
            if ((words[w] & highBits) != 0 && checkBytes(i + 8 * w, i + 8 * w + 8)) return true;
    }
    return checkBytes(i, n);
}

bool skipQuotes() {
    return (options().optSpecialCharFlags & specialSkipQuotes) != 0;
}

// The last character of the line starting at first, before its line break; first itself for an
// empty line, whose line break then never matches.
TextPos lastOfLine(const TextBuffer& text, TextPos first) {
    const TextPos end = text.endOfLine(first);
    return std::max(end > 0 ? end - 1 : 0, first);
}

// Calls visit(first, last) for each line that is not left out, until it answers true or the
// text ends. visit may change the line it is given.
template <class Visit>
bool walkLines(const TextBuffer& text, Visit visit) {
    const bool skip = skipQuotes();
    for (TextPos first = 0; first < text.textLength; first = text.lineAfter(first)) {
        const TextPos last = lastOfLine(text, first);
        if (!(skip && isQuoteLine(text, first, last)) && visit(first)) return true;
        if (lastOfLine(text, first) >= text.textLength - 1) break;
    }
    return false;
}

}  // namespace

bool containsGermanSpecialChars(const TextBuffer& text) {
    if (!skipQuotes()) {
        // Every line counts: the two halves of the store are searched as they lie.
        const auto pieces = text.piecesOf(0, text.textLength);
        for (const std::span<const uint8_t> piece : {pieces.beforeGap, pieces.afterGap})
            if (anyHighByte(piece.data(), piece.size(),
                            [&piece](size_t i) { return isSpecialChar(piece[i]); }))
                return true;
        return false;
    }
    return walkLines(text, [&text](TextPos first) {
        for (TextPos i = first, last = lastOfLine(text, first); i <= last; ++i)
            if (isSpecialChar(text.charAt(i))) return true;
        return false;
    });
}

void replaceGermanSpecialChars(Editor& editor) {
    // Found first, then written in one change: one pass however many there are, and one step
    // for undo.
    std::vector<TextPos> places;
    walkLines(editor, [&editor, &places](TextPos first) {
        for (TextPos i = first, last = lastOfLine(editor, first); i <= last; ++i)
            if (isSpecialChar(editor.charAt(i))) places.push_back(i);
        return false;
    });
    if (places.empty()) return;
    // Every spelling has two letters: each place makes the text one byte longer.
    const TextPos from = places.front();
    const TextPos to = places.back() + 1;
    const auto grown = static_cast<int32_t>(places.size());
    // Characters that CP437 lacks move on by the places before them.
    std::vector<ForeignChar> foreign = editor.foreignIn(from, to);
    for (size_t k = 0, before = 0; k < foreign.size(); ++k) {
        while (before < places.size() && places[before] - from < foreign[k].pos) ++before;
        foreign[k].pos += static_cast<int32_t>(before);
    }
    const bool done = editor.rewriteSpan(from, to, to - from + grown, foreign, [&](uint8_t* span) {
        // From the end, so that each old byte is read before a longer text covers it.
        auto old = static_cast<size_t>(to - from);
        auto out = old + places.size();
        for (size_t k = places.size(); k-- > 0;) {
            const auto at = static_cast<size_t>(places[k] - from);
            out -= old - at - 1;
            std::memmove(span + out, span + at + 1, old - at - 1);
            const std::string_view spelling = spellingOf(span[at]);
            out -= 2;
            std::memcpy(span + out, spelling.data(), 2);
            old = at;
        }
    });
    if (!done) editor.reportOutOfMemory();
    editor.followCursor(false);
}

}  // namespace pelto
