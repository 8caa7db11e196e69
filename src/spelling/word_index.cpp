/*
 * An open-addressing hash set with linear probing over words that stay in the arena. Slots hold a
 * reference plus one, leaving 0 for empty. Adding first grows the table if needed, then places the
 * reference; lookups and removal share the same probe. As a probe stops at the first empty slot,
 * the table needs a free one, and removal must not leave a gap inside a run.
 */
#include "spelling/word_index.hpp"

#include <algorithm>
#include <bit>
#include <cstring>

namespace pelto {

namespace {
constexpr uint32_t emptySlot = 0;
}  // namespace

void WordIndex::clear() {
    slots_.clear();
    slots_.shrink_to_fit();
    tags_.clear();
    tags_.shrink_to_fit();
    count_ = 0;
}

uint64_t WordIndex::hash(std::string_view word) {
    // FNV-1a over the bytes, then mixed so the low bits spread.
    uint64_t h = 0xcbf29ce484222325ULL;
    for (unsigned char c : word) h = (h ^ c) * 0x100000001b3ULL;
    return h ^ (h >> 29);
}

// Needs a table that is not empty: the mask works only for a power of two, and with no free slot
// an absent word would loop forever.
size_t WordIndex::findSlot(std::string_view word) const {
    const size_t mask = slots_.size() - 1;
    const uint64_t h = hash(word);
    const uint8_t tag = tagOf(h);
    for (size_t i = h & mask;; i = (i + 1) & mask) {
        const uint32_t slot = slots_[i];
        if (slot == emptySlot || (tags_[i] == tag && wordAt(slot - 1) == word)) return i;
    }
}

bool WordIndex::contains(std::string_view word) const {
    return !slots_.empty() && slots_[findSlot(word)] != emptySlot;
}

int64_t WordIndex::find(std::string_view word) const {
    if (slots_.empty()) return -1;
    const uint32_t slot = slots_[findSlot(word)];
    return slot == emptySlot ? -1 : int64_t{slot} - 1;
}

void WordIndex::reserve(size_t n) {
    // At most three quarters full keeps the runs short.
    const size_t wanted = std::bit_ceil(n + n / 3 + 1);
    // For n = 11 wanted is 11 + 3 + 1 = 15, rounded to 16; for n = 12 it is 17, rounded to 32. The
    // table never shrinks here.
    if (wanted > slots_.size()) rehash(wanted);
}

// Hashes are not stored, so each word is read from the arena again and must still be there.
void WordIndex::rehash(size_t slotCount) {
    std::vector<uint32_t> old = std::move(slots_);
    slots_.assign(std::max<size_t>(slotCount, 16), emptySlot);
    tags_.assign(slots_.size(), 0);
    for (uint32_t slot : old)
        if (slot != emptySlot) place(slot - 1);
}

void WordIndex::add(uint32_t ref) {
    reserve(count_ + 1);
    place(ref);
    ++count_;
}

void WordIndex::place(uint32_t ref) {
    const std::string_view word = wordAt(ref);
    const size_t at = findSlot(word);
    slots_[at] = ref + 1;
    tags_[at] = tagOf(hash(word));
}

void WordIndex::remove(std::string_view word) {
    if (slots_.empty()) return;
    const size_t mask = slots_.size() - 1;
    size_t hole = findSlot(word);
    if (slots_[hole] == emptySlot) return;
    --count_;
    // Backward shift: pull later members of the run into the hole when their home allows it.
    for (size_t i = (hole + 1) & mask; slots_[i] != emptySlot; i = (i + 1) & mask) {
        const size_t home = hash(wordAt(slots_[i] - 1)) & mask;
        // A member may not move ahead of its home, where its probe starts. With hole 5 and i 7,
        // home 6 stays but home 5 moves; wrapped, with hole 15 and i 1, home 0 stays but home 15
        // moves.
        const bool homeOutsideGap =
            hole <= i ? (home <= hole || home > i) : (home <= hole && home > i);
        if (homeOutsideGap) {
            slots_[hole] = slots_[i];
            tags_[hole] = tags_[i];
            hole = i;
        }
    }
    // The old tag may remain, as findSlot tests for an empty slot first.
    slots_[hole] = emptySlot;
}

}  // namespace pelto
