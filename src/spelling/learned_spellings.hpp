#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "spelling/word_index.hpp"

namespace pelto {

// The spellings the learned words were learned in ("Straße", "Märchen"), beside the canonical
// forms the dictionary holds for them ("Strasse", "Maerchen"), so that a system dictionary's
// verdict on "Strasse" or "Maerchen" is not overruled by a learned "Straße". Words are CP437.
class LearnedSpellings {
  public:
    void clear();
    // Adds a spelling; false when it is known already.
    bool add(std::string_view spelling);
    // Drops every spelling of that canonical form.
    void removeSpellingsOf(std::string_view canonical);
    // Whether the word is a learned spelling as a text may write it: as learned, with its first
    // letter raised (at a sentence's start), or all in capitals.
    bool accepts(std::string_view word) const;
    // Whether any spelling of that canonical form is known.
    bool hasSpellingOf(std::string_view canonical) const { return canonicals_.contains(canonical); }
    // Every spelling, in the order learned.
    std::vector<std::string_view> all() const;
    size_t size() const { return order_.size(); }
    size_t memoryBytes() const;

  private:
    static uint32_t append(std::vector<char>& arena, std::string_view word);

    std::vector<char> spellingArena_;  // length byte and bytes, back to back
    WordIndex spellings_{spellingArena_};
    std::vector<uint32_t> order_;       // the spellings' references, in the order learned
    std::vector<char> canonicalArena_;  // likewise for the canonical forms that have a spelling
    WordIndex canonicals_{canonicalArena_};
};

// The file beside a "*.wob" that holds the spellings of its words: UTF-8, one word a line.
std::string spellingsFileOf(std::string_view dictionaryPath);

}  // namespace pelto
