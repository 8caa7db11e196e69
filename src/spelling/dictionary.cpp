/*
 * Keeps the set of known words in memory: their bytes lie in one arena, sorted collections of
 * references give the order, and an index over the same references answers lookups. A word is
 * normalised first; the boundary keys then pick its collection and a binary search its place
 * there. References are arena offsets, so whatever moves the bytes must rewrite the collections
 * and rebuild the index. Insert counts the words that exceed a mark in their collection and, past
 * a total, has Rebalance add a collection and spread the words. Until Reset or a load has made a
 * collection, Insert stores nothing.
 */
#include "spelling/dictionary.hpp"

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/paths.hpp"
#include "spelling/normalise_word.hpp"

namespace pelto {

namespace {

// Words of a collection beyond this many count as overflow, and Insert rebalances once their sum
// exceeds rebalanceMark. A single collection gets there with its 15001st word: 15001 - 8000 =
// 7001.
constexpr int32_t overflowMark = 8000;
constexpr int32_t rebalanceMark = 7000;
constexpr std::string_view neverRebalancedKey = "Zzzzzzzz";

}  // namespace

// Goes in whole steps: 1001 words take a capacity of 1000 to 1100. The loop needs a positive
// growth to end, which readBody demands of a file.
void WordCollection::growTo(size_t n) {
    while (capacity < n) capacity = static_cast<uint16_t>(capacity + growth);
}

Dictionary::Dictionary() = default;

Dictionary::~Dictionary() = default;

// The view points into arena_ and holds only until the arena grows or is compacted. The length
// byte is read as unsigned, since a length above 127 could otherwise turn negative.
std::string_view Dictionary::wordAt(uint32_t ref) const {
    return {arena_.data() + ref + 1, static_cast<unsigned char>(arena_[ref])};
}

std::vector<std::string_view> Dictionary::wordsOf(int collection) const {
    std::vector<std::string_view> words;
    for (uint32_t ref : collections[collection]->words) words.push_back(wordAt(ref));
    return words;
}

// Counts reserved room, garbage in the arena included; the boundary keys and the file name are
// left out.
size_t Dictionary::memoryBytes() const {
    size_t bytes = arena_.capacity() + index_.memoryBytes() + spellings.memoryBytes();
    for (int i = 0; i < collectionCount; ++i)
        bytes += collections[i]->words.capacity() * sizeof(uint32_t) + sizeof(WordCollection);
    return bytes;
}

uint32_t Dictionary::storeWord(std::string_view word) {
    return appendWord(arena_, word);
}

// To be called after the reference has left its collection, because compaction keeps whatever the
// collections still list. Both limits must be passed: in an arena of 10000 bytes, 5001 bytes of
// garbage start a compaction and 5000 do not.
void Dictionary::dropWord(uint32_t ref) {
    garbage_ += 1 + static_cast<unsigned char>(arena_[ref]);
    if (garbage_ > arena_.size() / 2 && garbage_ > 4096) compactArena();
}

void Dictionary::compactArena() {
    std::vector<char> packed;
    // Room for every live word at once, so that the inserts below cannot run out of memory when
    // some references are already rewritten.
    packed.reserve(arena_.size() - garbage_);
    for (int i = 0; i < collectionCount; ++i)
        for (uint32_t& ref : collections[i]->words) {
            const size_t length = 1 + static_cast<unsigned char>(arena_[ref]);
            const auto moved = static_cast<uint32_t>(packed.size());
            packed.insert(packed.end(), arena_.begin() + ref, arena_.begin() + ref + length);
            ref = moved;
        }
    arena_ = std::move(packed);
    garbage_ = 0;
    // The index still holds the old offsets.
    rebuildIndex();
}

void Dictionary::rebuildIndex() {
    index_.clear();
    size_t total = 0;
    for (int i = 0; i < collectionCount; ++i) total += collections[i]->words.size();
    index_.reserve(total);
    for (int i = 0; i < collectionCount; ++i)
        for (uint32_t ref : collections[i]->words) index_.add(ref);
}

void Dictionary::Reset(std::string_view name) {
    fileName = name;
    modified = false;
    for (auto& c : collections) c.reset();
    collections[0] = std::make_unique<WordCollection>();
    overflowCount = 0;
    collectionCount = 1;
    // With one collection FindCollection reads no key; Rebalance replaces this one when it fills a
    // second collection.
    boundaryKeys[0] = neverRebalancedKey;
    arena_.clear();
    arena_.shrink_to_fit();
    garbage_ = 0;
    index_.clear();
    spellings.clear();
    onDisk_ = false;
    partial_ = false;
}

// Rebalance makes each key from the first word of the collection after it, so a word equal to key
// i belongs to i + 1: with the keys H and P, G goes to 0, H to 1 and Z to 2. Without collections
// the result is -1, which is why Insert and Remove test the count first.
int Dictionary::FindCollection(std::string_view normalisedWord) const {
    for (int i = 0; i + 1 < collectionCount; ++i)
        if (normalisedWord < boundaryKeys[i]) return i;
    return collectionCount - 1;
}

bool Dictionary::Contains(std::string_view word) const {
    if (word.empty()) return true;
    char normalised[maxNormalisedWord];
    return index_.contains({normalised, normaliseWordInto(word, normalised)});
}

bool Dictionary::ContainsSpelling(std::string_view word) const {
    if (word.empty() || spellings.accepts(word)) return true;
    char buffer[maxNormalisedWord];
    const std::string_view normalised(buffer, normaliseWordInto(word, buffer));
    // No learned spelling accepts the word. Its canonical form still counts, but only while no
    // spelling of that form is known.
    return normalised == word && index_.contains(normalised) &&
           !spellings.hasSpellingOf(normalised);
}

void Dictionary::keepSpelling(std::string_view word) {
    try {
        spellings.add(word);
    } catch (const std::bad_alloc&) {
        // The canonical form is stored: the word is still known without a system dictionary.
    }
}

bool Dictionary::Insert(std::string_view word) {
    modified = true;
    char buffer[maxNormalisedWord];
    const std::string_view normalised(buffer, normaliseWordInto(word, buffer));
    if (normalised.empty() || collectionCount == 0) return false;
    if (index_.contains(normalised)) {
        keepSpelling(word);
        return true;
    }
    WordCollection& c = *collections[FindCollection(normalised)];
    if (c.count() >= maxCollectionWords) return false;
    try {
        const auto at =
            std::lower_bound(c.words.begin(), c.words.end(), normalised,
                             [this](uint32_t ref, std::string_view w) { return wordAt(ref) < w; });
        // Kept as a number because the reserve below may invalidate the iterator.
        const size_t place = static_cast<size_t>(at - c.words.begin());
        // Room first, so that a failure leaves everything as it was.
        if (c.words.size() == c.words.capacity()) c.words.reserve(c.words.size() * 3 / 2 + 16);
        index_.reserve(index_.size() + 1);
        const uint32_t ref = storeWord(normalised);
        c.growTo(c.words.size() + 1);
        c.words.insert(c.words.begin() + static_cast<std::ptrdiff_t>(place), ref);
        index_.add(ref);
    } catch (const std::bad_alloc&) {
        return false;
    }
    keepSpelling(word);
    if (c.count() > overflowMark) ++overflowCount;
    // The word is already stored here, so a false from Rebalance does not mean that it was lost.
    if (overflowCount > rebalanceMark) return Rebalance();
    return true;
}

void Dictionary::Remove(std::string_view word) {
    if (collectionCount == 0) return;
    char buffer[maxNormalisedWord];
    const std::string_view normalised(buffer, normaliseWordInto(word, buffer));
    WordCollection& c = *collections[FindCollection(normalised)];
    const auto at =
        std::lower_bound(c.words.begin(), c.words.end(), normalised,
                         [this](uint32_t ref, std::string_view w) { return wordAt(ref) < w; });
    if (at == c.words.end() || wordAt(*at) != normalised) return;
    // Copied before the erase invalidates the iterator. dropWord comes last, as it may compact the
    // arena and renumber the references.
    const uint32_t ref = *at;
    index_.remove(normalised);
    spellings.removeSpellingsOf(normalised);
    c.words.erase(at);
    modified = true;
    dropWord(ref);
}

// Room is reserved before anything changes, so a failed allocation leaves both collections as they
// were; Rebalance relies on this when it stops early.
void Dictionary::moveWords(WordCollection& from, size_t first, size_t n, WordCollection& to) {
    if (n == 0) return;
    to.words.reserve(std::max<size_t>(to.words.size() + n, to.capacity));
    const auto begin = from.words.begin() + static_cast<std::ptrdiff_t>(first);
    const auto end = begin + static_cast<std::ptrdiff_t>(n);
    const size_t oldSize = to.words.size();
    to.words.insert(to.words.end(), begin, end);
    from.words.erase(begin, end);
    // Each moved word goes to its sorted place, as inserting them one by one would put it.
    std::inplace_merge(to.words.begin(), to.words.begin() + static_cast<std::ptrdiff_t>(oldSize),
                       to.words.end(),
                       [this](uint32_t a, uint32_t b) { return wordAt(a) < wordAt(b); });
    to.growTo(to.words.size());
}

bool Dictionary::Rebalance() {
    if (collectionCount >= maxCollections) return false;
    int64_t total = 0;
    for (int i = 0; i < collectionCount; ++i) total += collections[i]->count();
    try {
        collections[collectionCount] = std::make_unique<WordCollection>();
    } catch (const std::bad_alloc&) {
        return false;
    }
    const int n = ++collectionCount;
    // The new, empty collection counts in the average. Going left to right, each collection takes
    // what it lacks from the next or hands its surplus on, and the last keeps the remainder: 15001
    // words in one collection give an average of 7500, and 7501 words move to the second.
    const auto average = static_cast<size_t>(total / n);
    bool ok = true;
    try {
        for (int i = 0; i + 1 < n; ++i) {
            WordCollection& here = *collections[i];
            WordCollection& next = *collections[i + 1];
            if (here.words.size() < average)
                moveWords(next, 0, std::min(average - here.words.size(), next.words.size()), here);
            if (here.words.size() > average)
                moveWords(here, average, here.words.size() - average, next);
        }
    } catch (const std::bad_alloc&) {
        // Every move left both collections whole; only the evening out stopped early, and the
        // keys below still follow the words.
        ok = false;
    }
    recountOverflow();
    // The keys are copies, so later moves of the arena do not touch them. An empty collection has
    // no first word and leaves the key before it unchanged.
    for (int i = 1; i < n; ++i)
        if (!collections[i]->words.empty())
            boundaryKeys[i - 1] = wordAt(collections[i]->words.front()).substr(0, maxKeyLength);
    return ok;
}

// Collections of 8500, 9000 and 3000 words give 500 + 1000 + 0 = 1500.
void Dictionary::recountOverflow() {
    overflowCount = 0;
    for (int i = 0; i < collectionCount; ++i)
        overflowCount += std::max(collections[i]->count() - overflowMark, 0);
}

DictionaryInfo Dictionary::GetInfo() const {
    DictionaryInfo info;
    info.name = shortFileName(fileName);
    for (int i = 0; i < collectionCount; ++i)
        for (uint32_t ref : collections[i]->words) {
            ++info.wordCount;
            // One more for the length byte that precedes each word in the arena and in the file.
            info.byteCount += static_cast<int32_t>(wordAt(ref).size()) + 1;
        }
    return info;
}

}  // namespace pelto
