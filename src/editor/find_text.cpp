#include "editor/find_text.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "editor/line_cells.hpp"
#include "editor/search_replace.hpp"
#include "editor/word_letters.hpp"
#include "platform/canonical_text.hpp"
#include "platform/cp437.hpp"
#include "platform/grapheme_clusters.hpp"
#include "platform/text_code.hpp"

namespace pelto {

namespace {

// Only a-z fold; the CP437 umlauts and every other byte compare exactly.
constexpr std::array<uint8_t, 256> foldTable = [] {
    std::array<uint8_t, 256> t{};
    for (int i = 0; i < 256; ++i) t[i] = static_cast<uint8_t>(i >= 'a' && i <= 'z' ? i - 32 : i);
    return t;
}();

bool equalFolded(const uint8_t* a, const uint8_t* b, size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (foldTable[a[i]] != foldTable[b[i]]) return false;
    return true;
}

using ByteLanes = uint8_t __attribute__((vector_size(16)));
constexpr size_t lanes = sizeof(ByteLanes);

// One byte of the pattern as a lane test: a letter matches both cases (they differ only in bit
// 0x20, which the mask sets), anything else only itself.
struct LaneTest {
    ByteLanes mask;
    ByteLanes want;
    explicit LaneTest(uint8_t ch) {
        const bool letter = (ch | 0x20) >= 'a' && (ch | 0x20) <= 'z';
        std::memset(&mask, letter ? 0x20 : 0, sizeof mask);
        std::memset(&want, letter ? ch | 0x20 : ch, sizeof want);
    }
    ByteLanes hits(const uint8_t* p) const {
        ByteLanes bytes;
        std::memcpy(&bytes, p, sizeof bytes);
        return reinterpret_cast<ByteLanes>((bytes | mask) == want);
    }
};

// Case-insensitive search in one memory block: sixteen positions at a time are filtered by the
// pattern's first and last byte, and only those candidates are compared in full.
const uint8_t* findFolded(const uint8_t* hay, size_t length, const uint8_t* needle, size_t n) {
    if (n == 0) return hay;
    if (n > length) return nullptr;
    const size_t last = length - n;  // the last possible start
    const LaneTest first(needle[0]);
    const LaneTest final(needle[n - 1]);
    size_t i = 0;
    for (; i + lanes - 1 <= last; i += lanes) {
        const ByteLanes both = first.hits(hay + i) & final.hits(hay + i + n - 1);
        uint64_t words[2];
        std::memcpy(words, &both, sizeof words);
        if ((words[0] | words[1]) == 0) continue;
        for (size_t k = 0; k < lanes; ++k)
            if (both[k] != 0 && equalFolded(hay + i + k, needle, n)) return hay + i + k;
    }
    for (; i <= last; ++i)
        if (equalFolded(hay + i, needle, n)) return hay + i;
    return nullptr;
}

const uint8_t* findIn(const uint8_t* hay, size_t length, std::string_view text, bool exact) {
    const auto* needle = reinterpret_cast<const uint8_t*>(text.data());
    if (exact) return static_cast<const uint8_t*>(memmem(hay, length, needle, text.size()));
    return findFolded(hay, length, needle, text.size());
}

bool matchesAt(const TextBuffer& b, TextPos i, std::string_view text, bool exact) {
    for (size_t k = 0; k < text.size(); ++k) {
        const uint8_t have = b.charAt(i + static_cast<TextPos>(k));
        const auto want = static_cast<uint8_t>(text[k]);
        if (exact ? have != want : foldTable[have] != foldTable[want]) return false;
    }
    return true;
}

// The first match at or after from regardless of word boundaries: the two halves of the store
// are searched as memory blocks, and the few windows that span the gap one by one.
TextPos findAnywhere(const TextBuffer& b, TextPos from, std::string_view text, bool exact) {
    const auto n = static_cast<TextPos>(text.size());
    const TextPos lastStart = b.textLength - n;
    if (from > lastStart) return -1;
    const auto [before, after] = b.piecesOf(from, b.textLength);
    const TextPos afterStart = from + static_cast<TextPos>(before.size());
    if (!before.empty()) {
        if (const uint8_t* hit = findIn(before.data(), before.size(), text, exact))
            return from + static_cast<TextPos>(hit - before.data());
        for (TextPos i = std::max(from, afterStart - n + 1); i < afterStart && i <= lastStart; ++i)
            if (matchesAt(b, i, text, exact)) return i;
    }
    if (const uint8_t* hit = findIn(after.data(), after.size(), text, exact))
        return afterStart + static_cast<TextPos>(hit - after.data());
    return -1;
}

// The placeholder byte stands for a real "■" or for a character that CP437 lacks, in the search
// text as in the text: both must agree on which.
bool foreignAgree(const TextBuffer& b, TextPos i, std::string_view text,
                  std::span<const ForeignChar> foreign) {
    auto next = foreign.begin();
    for (size_t k = 0; k < text.size(); ++k) {
        if (static_cast<uint8_t>(text[k]) != foreignPlaceholder) continue;
        while (next != foreign.end() && next->pos < static_cast<int32_t>(k)) ++next;
        const char32_t want =
            next != foreign.end() && next->pos == static_cast<int32_t>(k) ? next->code : 0;
        if (b.foreignAt(i + static_cast<TextPos>(k)) != want) return false;
    }
    return true;
}

bool isWordBoundary(const TextBuffer& b, TextPos i, TextPos n) {
    return !(i > 0 && isWordLetter(b.charAt(i - 1))) &&
           !(i + n < b.textLength && isWordLetter(b.charAt(i + n)));
}

// --- canonically equal text

char32_t folded(char32_t code, bool exact) {
    return !exact && code >= 'a' && code <= 'z' ? code - 32 : code;
}

// The searched text as characters.
std::u32string codesOf(std::string_view text, std::span<const ForeignChar> foreign) {
    std::u32string codes;
    codes.reserve(text.size());
    auto next = foreign.begin();
    for (size_t k = 0; k < text.size(); ++k) {
        while (next != foreign.end() && next->pos < static_cast<int32_t>(k)) ++next;
        const bool isForeign = next != foreign.end() && next->pos == static_cast<int32_t>(k);
        codes += isForeign ? next->code : cp437::codeOfByte(static_cast<uint8_t>(text[k]));
    }
    return codes;
}

// Text whose composed form may be written otherwise in a text, so that its bytes cannot be
// searched for as they are.
bool mayBeWrittenOtherwise(const std::u32string& codes) {
    return std::any_of(codes.begin(), codes.end(), canonical::affectsComposition);
}

// The search for canonically equal text: candidates are found by the first character's base
// letter (or the character itself, as one byte), then compared as composed clusters.
class CanonicalSearch {
  public:
    CanonicalSearch(const TextBuffer& b, std::u32string codes, bool exact)
        : b_(b), exact_(exact), wanted_(fold(canonical::composed(codes))) {
        grapheme::ClusterBreaker breaker;
        for (char32_t code : wanted_) clusters_ += breaker.startsCluster(code) ? 1 : 0;
        for (char32_t code : {wanted_[0], canonical::baseOf(wanted_[0])}) {
            const int byte = cp437::fromUnicode(code);
            firstBytes_ += static_cast<char>(byte >= 0 ? byte : foreignPlaceholder);
        }
    }

    TextMatch from(TextPos pos) const {
        while (true) {
            TextPos candidate = -1;
            for (char byte : firstBytes_) {
                const TextPos at = findAnywhere(b_, pos, std::string_view(&byte, 1), exact_);
                if (at >= 0 && (candidate < 0 || at < candidate)) candidate = at;
            }
            if (candidate < 0) return {};
            if (const TextPos end = endOfMatch(candidate); end >= 0) return {candidate, end};
            pos = candidate + 1;
        }
    }

  private:
    std::u32string fold(std::u32string codes) const {
        for (char32_t& code : codes) code = folded(code, exact_);
        return codes;
    }
    // Where the clusters from at that match end, or -1.
    TextPos endOfMatch(TextPos at) const {
        TextPos end = at;
        for (int k = 0; k < clusters_ && end < b_.textLength; ++k) end = b_.charAfter(end);
        std::u32string found;
        for (TextPos p = at; p < end; ++p) found += codeAt(b_, p);
        return fold(canonical::composed(found)) == wanted_ ? end : -1;
    }

    const TextBuffer& b_;
    const bool exact_;
    const std::u32string wanted_;  // composed, folded
    int clusters_ = 0;
    std::string firstBytes_;
};

}  // namespace

TextMatch findSpan(const TextBuffer& buffer, TextPos from, std::string_view text, uint16_t options,
                   std::span<const ForeignChar> foreign) {
    const auto plainEnd = [&](TextPos at) {
        return TextMatch{at, at < 0 ? -1 : at + static_cast<TextPos>(text.size())};
    };
    if (text.empty()) return plainEnd(findMatch(buffer, from, text, options, foreign));
    const std::u32string codes = codesOf(text, foreign);
    if (!buffer.holdsForeign() || !mayBeWrittenOtherwise(codes))
        return plainEnd(findMatch(buffer, from, text, options, foreign));
    const CanonicalSearch search(buffer, codes, (options & efCaseSensitive) != 0);
    for (TextPos pos = std::max(from, 0);;) {
        const TextMatch match = search.from(pos);
        if (match.at < 0 || !(options & efWholeWordsOnly) ||
            isWordBoundary(buffer, match.at, match.end - match.at))
            return match;
        pos = match.at + 1;
    }
}

TextPos findMatch(const TextBuffer& buffer, TextPos from, std::string_view text, uint16_t options,
                  std::span<const ForeignChar> foreign) {
    // A text that cannot hold such a character has none to find.
    if (!foreign.empty() && !buffer.holdsForeign()) return -1;
    const auto n = static_cast<TextPos>(text.size());
    const bool exact = (options & efCaseSensitive) != 0;
    const bool mayCoverForeign =
        buffer.holdsForeign() && text.find(static_cast<char>(foreignPlaceholder)) != text.npos;
    from = std::max(from, 0);
    while (true) {
        const TextPos i = findAnywhere(buffer, from, text, exact);
        if (i < 0) return i;
        const bool accepted = (!(options & efWholeWordsOnly) || isWordBoundary(buffer, i, n)) &&
                              (!mayCoverForeign || foreignAgree(buffer, i, text, foreign));
        if (accepted) return i;
        from = i + 1;
    }
}

}  // namespace pelto
