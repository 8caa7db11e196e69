/*
 * Stores learned spellings as entries in one byte arena and finds them through an index of
 * references into it. A second arena and index hold the canonical forms, each heading a linked
 * chain of its spellings. That second pair is built on the first question about a canonical form,
 * and from then on add keeps it up to date. order_ lists the spellings still valid, and size and
 * all rely on it.
 */
#include "spelling/learned_spellings.hpp"

#include <algorithm>

#include "spelling/normalise_word.hpp"

namespace pelto {

void LearnedSpellings::clear() {
    spellingArena_.clear();
    spellings_.clear();
    order_.clear();
    canonicalArena_.clear();
    canonicals_.clear();
    canonicalsBuilt_ = false;
}

void LearnedSpellings::reserve(size_t n, size_t bytes) {
    // Each entry needs 5 bytes beside its word, one for the length and four for the link: two
    // words of 10 bytes together take 20.
    spellingArena_.reserve(bytes + 5 * n);
    spellings_.reserve(n);
    order_.reserve(n);
}

uint32_t LearnedSpellings::append(std::vector<char>& arena, std::string_view word, uint32_t link) {
    const auto ref = static_cast<uint32_t>(arena.size());
    arena.push_back(static_cast<char>(word.size()));
    arena.insert(arena.end(), word.begin(), word.end());
    arena.resize(arena.size() + 4);
    setLink(arena, ref, link);
    return ref;
}

uint32_t LearnedSpellings::linkAt(const std::vector<char>& arena, uint32_t ref) {
    const size_t at = ref + 1 + static_cast<uint8_t>(arena[ref]);
    uint32_t link = 0;
    // The link is stored lowest byte first, so 300 lies as 2C 01 00 00. The cast to uint8_t keeps
    // bytes from 0x80 up from being sign-extended into the higher bits.
    for (int i = 3; i >= 0; --i) link = link << 8 | static_cast<uint8_t>(arena[at + i]);
    return link;
}

void LearnedSpellings::setLink(std::vector<char>& arena, uint32_t ref, uint32_t link) {
    const size_t at = ref + 1 + static_cast<uint8_t>(arena[ref]);
    for (int i = 0; i < 4; ++i) arena[at + i] = static_cast<char>(link >> (8 * i));
}

// The view points into the arena, so a later add that makes the arena grow, or a clear,
// invalidates it.
std::string_view LearnedSpellings::spellingAt(uint32_t ref) const {
    return {spellingArena_.data() + ref + 1, static_cast<uint8_t>(spellingArena_[ref])};
}

bool LearnedSpellings::add(std::string_view spelling) {
    spelling = spelling.substr(0, std::min(spelling.size(), maxWordInput));
    if (spelling.empty()) return false;
    const uint32_t ref = append(spellingArena_, spelling, 0);
    // The index works on references, so the word must be in the arena before it can be looked up.
    // A different reference coming back means a duplicate, and cutting the arena to ref removes
    // just the entry appended above.
    if (spellings_.addUnlessPresent(ref) != ref) {
        spellingArena_.resize(ref);
        return false;
    }
    order_.push_back(ref);
    if (canonicalsBuilt_) linkToCanonical(ref);
    return true;
}

// Puts a spelling at the head of its canonical form's chain. With "Straße" at reference 0 (11
// bytes) and "Strasse" at 11, the canonical entry first links to 1; the second call gives the
// spelling at 11 the link 1 and the canonical entry the link 12, so the chain reads 12, 1, 0.
void LearnedSpellings::linkToCanonical(uint32_t ref) const {
    char buffer[maxNormalisedWord];
    const std::string_view canonical(buffer, normaliseWordInto(spellingAt(ref), buffer));
    const uint32_t fresh = append(canonicalArena_, canonical, ref + 1);
    const uint32_t canonicalRef = canonicals_.addUnlessPresent(fresh);
    if (canonicalRef == fresh) return;
    canonicalArena_.resize(fresh);
    // The old head must be copied into the new spelling before the next line overwrites it, or the
    // rest of the chain would be lost.
    setLink(spellingArena_, ref, linkAt(canonicalArena_, canonicalRef));
    setLink(canonicalArena_, canonicalRef, ref + 1);
}

void LearnedSpellings::buildCanonicals() const {
    if (canonicalsBuilt_.load(std::memory_order_acquire)) return;
    const std::lock_guard lock(building_);
    // Another thread may have finished the build while this one waited for the lock; building
    // twice would link a spelling to itself. The release store below pairs with the acquire load
    // above, so a thread that sees true also sees the finished chains.
    if (canonicalsBuilt_.load(std::memory_order_relaxed)) return;
    canonicalArena_.reserve(spellingArena_.size());
    canonicals_.reserve(order_.size());
    for (uint32_t ref : order_) linkToCanonical(ref);
    canonicalsBuilt_.store(true, std::memory_order_release);
}

bool LearnedSpellings::hasSpellingOf(std::string_view canonical) const {
    buildCanonicals();
    return canonicals_.contains(canonical);
}

void LearnedSpellings::removeSpellingsOf(std::string_view canonical) {
    buildCanonicals();
    const int64_t canonicalRef = canonicals_.find(canonical);
    if (canonicalRef < 0) return;
    std::vector<uint32_t> dropped;
    // The step reads the link of a spelling already taken out of the index, which works because
    // its bytes stay in the arena. They are not reclaimed until clear.
    for (uint32_t link = linkAt(canonicalArena_, static_cast<uint32_t>(canonicalRef)); link != 0;
         link = linkAt(spellingArena_, link - 1)) {
        spellings_.remove(spellingAt(link - 1));
        dropped.push_back(link - 1);
    }
    canonicals_.remove(canonical);
    std::erase_if(order_, [&](uint32_t ref) {
        return std::find(dropped.begin(), dropped.end(), ref) != dropped.end();
    });
}

std::vector<std::string_view> LearnedSpellings::spellingsOf(std::string_view canonical) const {
    buildCanonicals();
    std::vector<std::string_view> found;
    const int64_t canonicalRef = canonicals_.find(canonical);
    if (canonicalRef < 0) return found;
    for (uint32_t link = linkAt(canonicalArena_, static_cast<uint32_t>(canonicalRef)); link != 0;
         link = linkAt(spellingArena_, link - 1))
        found.push_back(spellingAt(link - 1));
    return found;
}

// For "MÄRCHEN" the index is asked for "MÄRCHEN", "märchen" and "Märchen" in turn, stopping at the
// first hit. The canonical forms are not needed, so this does not trigger their build.
bool LearnedSpellings::accepts(std::string_view word) const {
    return anyAcceptingSpelling(word,
                                [this](std::string_view s) { return spellings_.contains(s); });
}

std::vector<std::string_view> LearnedSpellings::all() const {
    std::vector<std::string_view> words;
    words.reserve(order_.size());
    for (uint32_t ref : order_) words.push_back(spellingAt(ref));
    return words;
}

// Counts capacity, not use, so reserved room and the bytes of removed spellings are included.
size_t LearnedSpellings::memoryBytes() const {
    return spellingArena_.capacity() + canonicalArena_.capacity() + spellings_.memoryBytes() +
           canonicals_.memoryBytes() + order_.capacity() * sizeof(uint32_t);
}

std::string spellingsFileOf(std::string_view dictionaryPath) {
    return std::string(dictionaryPath) + ".spellings";
}

}  // namespace pelto
