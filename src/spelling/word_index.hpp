#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace pelto {

// Appends word to a word arena as its length byte and its letters; returns the reference to it.
inline uint32_t appendWord(std::vector<char>& arena, std::string_view word) {
    const auto ref = static_cast<uint32_t>(arena.size());
    arena.push_back(static_cast<char>(word.size()));
    arena.insert(arena.end(), word.begin(), word.end());
    return ref;
}

// A hash set of the words of a word arena, so that asking for a word costs one probe instead of a
// search through sorted collections. It holds only references: offsets of a word's length byte in
// the arena, which the arena's owner adds and drops as words come and go.
class WordIndex {
  public:
    explicit WordIndex(const std::vector<char>& arena) : arena_(arena) {}

    void clear();
    // Makes room for n words at once, so building the index never rehashes.
    void reserve(size_t n);
    bool contains(std::string_view word) const;
    // The reference of the word, or -1 when it is not in the index.
    int64_t find(std::string_view word) const;
    // ref must name a word that is not in the index yet.
    void add(uint32_t ref) { addUnlessPresent(ref); }
    // Adds ref unless the index holds its word already: one probe where asking first takes two.
    // Returns the reference the index then holds for the word.
    uint32_t addUnlessPresent(uint32_t ref);
    // Drops the reference to this word, if it is there.
    void remove(std::string_view word);
    size_t size() const { return count_; }
    size_t memoryBytes() const { return slots_.capacity() * sizeof(uint32_t) + tags_.capacity(); }

  private:
    static uint64_t hash(std::string_view word);
    static uint8_t tagOf(uint64_t hash) { return static_cast<uint8_t>(hash >> 56); }
    // The slot of word (whose hash is h), or the empty slot ending its run.
    size_t findSlot(std::string_view word, uint64_t h) const;
    size_t findSlot(std::string_view word) const { return findSlot(word, hash(word)); }
    void rehash(size_t slotCount);

    std::string_view wordAt(uint32_t ref) const {
        return {arena_.data() + ref + 1, static_cast<unsigned char>(arena_[ref])};
    }

    const std::vector<char>& arena_;
    std::vector<uint32_t> slots_;  // ref + 1, 0 for an empty slot; a power of two in size
    // Beside each slot, bits of its word's hash: a probe reads the arena, far away in memory,
    // only for the few words whose bits match.
    std::vector<uint8_t> tags_;
    size_t count_ = 0;
};

}  // namespace pelto
