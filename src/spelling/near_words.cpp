#include "spelling/near_words.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

#include "platform/cp437.hpp"
#include "spelling/dictionary.hpp"
#include "spelling/normalise_word.hpp"

namespace pelto {

namespace {

constexpr size_t maxNearEdits = 2;

// One bit for each letter a word holds, capitals and small letters alike. An edit changes at most
// two bits, so words whose masks differ in more than twice the edits allowed are too far apart:
// a test far cheaper than the distance, which it spares nearly every learned word.
uint32_t letterMask(std::string_view word) {
    uint32_t mask = 0;
    for (char c : word) mask |= uint32_t{1} << ((static_cast<uint8_t>(c) | 0x20) & 31);
    return mask;
}

bool startsSmall(std::string_view word) {
    if (word.empty()) return false;
    const auto first = static_cast<uint8_t>(word.front());
    return cp437::upperCase(first) != first;
}

}  // namespace

size_t editDistance(std::string_view a, std::string_view b, size_t maxEdits) {
    const size_t tooFar = maxEdits + 1;
    if ((a.size() > b.size() ? a.size() - b.size() : b.size() - a.size()) > maxEdits) return tooFar;
    if (b.size() > maxNormalisedWord) return tooFar;
    // Three rows of the table: two back (for swaps), the last and the one being filled. Only the
    // band of cells within maxEdits of the diagonal can stay within maxEdits, so only it is
    // filled, and the cells beside it count as too far. Runs over every learned word, so the
    // rows live on the stack.
    std::array<size_t, maxNormalisedWord + 2> rows[3];
    size_t* before = rows[0].data();
    size_t* last = rows[1].data();
    size_t* row = rows[2].data();
    for (size_t j = 0; j <= b.size() + 1; ++j) {
        last[j] = std::min(j, tooFar);
        before[j] = tooFar;
    }
    for (size_t i = 1; i <= a.size(); ++i) {
        const size_t lo = i > maxEdits ? i - maxEdits : 1;
        const size_t hi = std::min(b.size(), i + maxEdits);
        row[lo - 1] = lo == 1 ? std::min(i, tooFar) : tooFar;
        size_t best = row[lo - 1];
        for (size_t j = lo; j <= hi; ++j) {
            const size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
            size_t d = std::min({last[j] + 1, row[j - 1] + 1, last[j - 1] + cost});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d = std::min(d, before[j - 2] + 1);
            row[j] = std::min(d, tooFar);
            best = std::min(best, row[j]);
        }
        row[hi + 1] = tooFar;
        if (best > maxEdits) return tooFar;
        std::swap(before, last);
        std::swap(last, row);
    }
    return last[b.size()];
}

std::vector<std::string> nearLearnedWords(const Dictionary& dictionary, std::string_view word,
                                          size_t limit) {
    char buffer[maxNormalisedWord];
    const std::string_view normalised(buffer, normaliseWordInto(word, buffer));
    if (normalised.empty()) return {};
    const uint32_t mask = letterMask(normalised);
    std::array<std::vector<std::string_view>, maxNearEdits + 1> byDistance;
    for (int c = 0; c < dictionary.collectionCount; ++c) {
        for (uint32_t ref : dictionary.collections[c]->words) {
            const std::string_view stored = dictionary.wordAt(ref);
            if (stored.size() + maxNearEdits < normalised.size() ||
                stored.size() > normalised.size() + maxNearEdits ||
                std::popcount(letterMask(stored) ^ mask) > static_cast<int>(2 * maxNearEdits))
                continue;
            // The same canonical form may be learned in another spelling: "Straße" for "Strasse".
            const size_t d = editDistance(normalised, stored, maxNearEdits);
            if (d <= maxNearEdits) byDistance[d].push_back(stored);
        }
    }
    std::vector<std::string> found;
    const auto offer = [&](std::string shown) {
        if (shown != word && std::find(found.begin(), found.end(), shown) == found.end())
            found.push_back(std::move(shown));
    };
    for (const auto& words : byDistance) {
        for (std::string_view stored : words) {
            const std::vector<std::string_view> spellings =
                dictionary.spellings.spellingsOf(stored);
            for (std::string_view spelling : spellings) {
                if (found.size() == limit) return found;
                std::string shown(spelling);
                // At a sentence's start a small word is written with a capital.
                if (!startsSmall(word)) shown[0] = static_cast<char>(cp437::upperCase(shown[0]));
                offer(std::move(shown));
            }
            if (!spellings.empty()) continue;
            if (found.size() == limit) return found;
            std::string shown(stored);
            if (startsSmall(word) && stored[0] >= 'A' && stored[0] <= 'Z') shown[0] += 'a' - 'A';
            offer(std::move(shown));
        }
    }
    return found;
}

}  // namespace pelto
