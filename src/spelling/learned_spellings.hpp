#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp437.hpp"
#include "spelling/normalise_word.hpp"
#include "spelling/word_index.hpp"

namespace pelto {

// The small letter of each capital of WordLetters; every other byte unchanged.
constexpr uint8_t smallLetterOf(uint8_t c) {
    switch (c) {
        case 0x8E:
            return 0x84;  // Ä
        case 0x99:
            return 0x94;  // Ö
        case 0x9A:
            return 0x81;  // Ü
        default:
            return c >= 'A' && c <= 'Z' ? static_cast<uint8_t>(c + 32) : c;
    }
}

// Asks isLearned about each spelling that, learned, makes the word right as a text may write it
// (see LearnedSpellings::accepts), until one is; true when one was.
template <class IsLearned>
bool anyAcceptingSpelling(std::string_view word, IsLearned isLearned) {
    if (word.empty() || word.size() > maxWordInput) return false;
    if (isLearned(word)) return true;
    const auto first = static_cast<uint8_t>(word[0]);
    if (smallLetterOf(first) == first) return false;
    const bool allCapitals = word.size() > 1 && std::none_of(word.begin(), word.end(), [](char c) {
                                 const auto b = static_cast<uint8_t>(c);
                                 return cp437::upperCase(b) != b;  // a small letter
                             });
    char lowered[maxWordInput];
    lowered[0] = static_cast<char>(smallLetterOf(first));
    if (!allCapitals) {
        std::copy(word.begin() + 1, word.end(), lowered + 1);
        return isLearned(std::string_view(lowered, word.size()));
    }
    // "STRASSE" is not "Straße"; "MÄRCHEN" is "Märchen" and "GROSS" is no "groß".
    for (size_t i = 1; i < word.size(); ++i)
        lowered[i] = static_cast<char>(smallLetterOf(static_cast<uint8_t>(word[i])));
    if (isLearned(std::string_view(lowered, word.size()))) return true;
    lowered[0] = word[0];
    return isLearned(std::string_view(lowered, word.size()));
}

// The spellings the learned words were learned in ("Straße", "Märchen"), beside the canonical
// forms the dictionary holds for them ("Strasse", "Maerchen"), so that a system dictionary's
// verdict on "Strasse" or "Maerchen" is not overruled by a learned "Straße". Words are CP437.
class LearnedSpellings {
  public:
    void clear();
    // Makes room for n spellings of about `bytes` bytes in all, so that reading many grows nothing.
    void reserve(size_t n, size_t bytes);
    // Adds a spelling; false when it is known already.
    bool add(std::string_view spelling);
    // Drops every spelling of that canonical form.
    void removeSpellingsOf(std::string_view canonical);
    // Whether the word is a learned spelling as a text may write it: as learned, with its first
    // letter raised (at a sentence's start), or all in capitals.
    bool accepts(std::string_view word) const;
    // Whether any spelling of that canonical form is known.
    bool hasSpellingOf(std::string_view canonical) const;
    // The spellings of that canonical form, the latest learned first.
    std::vector<std::string_view> spellingsOf(std::string_view canonical) const;
    // Every spelling, in the order learned.
    std::vector<std::string_view> all() const;
    size_t size() const { return order_.size(); }
    size_t memoryBytes() const;

  private:
    // Both arenas hold entries of a length byte, the word's bytes and a link of 4 bytes: in
    // spellingArena_ to the next spelling of the same canonical form, in canonicalArena_ to its
    // first spelling; a link is a reference + 1, 0 for none.
    static uint32_t append(std::vector<char>& arena, std::string_view word, uint32_t link);
    // The canonical forms are found only when first asked for: reading a dictionary's spellings
    // then costs one index, and the spelling check seldom asks. Threads may ask at once.
    void buildCanonicals() const;
    void linkToCanonical(uint32_t ref) const;
    static uint32_t linkAt(const std::vector<char>& arena, uint32_t ref);
    static void setLink(std::vector<char>& arena, uint32_t ref, uint32_t link);
    std::string_view spellingAt(uint32_t ref) const;

    // The links are written by buildCanonicals, which needs them mutable.
    mutable std::vector<char> spellingArena_;
    WordIndex spellings_{spellingArena_};
    std::vector<uint32_t> order_;  // the spellings' references, in the order learned
    mutable std::vector<char> canonicalArena_;
    mutable WordIndex canonicals_{canonicalArena_};
    mutable std::atomic<bool> canonicalsBuilt_{false};
    mutable std::mutex building_;
};

// The file beside a "*.wob" that holds the spellings of its words: UTF-8, one word a line.
std::string spellingsFileOf(std::string_view dictionaryPath);

}  // namespace pelto
