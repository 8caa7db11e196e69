#include "spelling/learned_spellings.hpp"

#include <algorithm>

#include "platform/cp437.hpp"
#include "spelling/normalise_word.hpp"

namespace pelto {

namespace {

// The small letter of each capital of WordLetters; every other byte unchanged.
uint8_t lowerCase(uint8_t c) {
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

bool isCapital(uint8_t c) {
    return lowerCase(c) != c;
}

}  // namespace

void LearnedSpellings::clear() {
    spellingArena_.clear();
    spellings_.clear();
    order_.clear();
    canonicalArena_.clear();
    canonicals_.clear();
}

uint32_t LearnedSpellings::append(std::vector<char>& arena, std::string_view word) {
    const auto ref = static_cast<uint32_t>(arena.size());
    arena.push_back(static_cast<char>(word.size()));
    arena.insert(arena.end(), word.begin(), word.end());
    return ref;
}

bool LearnedSpellings::add(std::string_view spelling) {
    spelling = spelling.substr(0, std::min(spelling.size(), maxWordInput));
    if (spelling.empty() || spellings_.contains(spelling)) return false;
    const uint32_t ref = append(spellingArena_, spelling);
    spellings_.add(ref);
    order_.push_back(ref);
    std::string canonical(spelling);
    NormaliseWord(canonical);
    if (!canonicals_.contains(canonical)) canonicals_.add(append(canonicalArena_, canonical));
    return true;
}

void LearnedSpellings::removeSpellingsOf(std::string_view canonical) {
    if (!canonicals_.contains(canonical)) return;
    canonicals_.remove(canonical);
    std::erase_if(order_, [&](uint32_t ref) {
        const std::string_view spelling(spellingArena_.data() + ref + 1,
                                        static_cast<uint8_t>(spellingArena_[ref]));
        std::string normalised(spelling);
        NormaliseWord(normalised);
        if (normalised != canonical) return false;
        spellings_.remove(spelling);
        return true;
    });
}

bool LearnedSpellings::accepts(std::string_view word) const {
    if (word.empty() || word.size() > maxWordInput) return false;
    if (spellings_.contains(word)) return true;
    const auto first = static_cast<uint8_t>(word[0]);
    if (!isCapital(first)) return false;
    const bool allCapitals = word.size() > 1 && std::none_of(word.begin(), word.end(), [](char c) {
                                 const auto b = static_cast<uint8_t>(c);
                                 return cp437::upperCase(b) != b;  // a small letter
                             });
    char lowered[maxWordInput];
    lowered[0] = static_cast<char>(lowerCase(first));
    if (!allCapitals) {
        std::copy(word.begin() + 1, word.end(), lowered + 1);
        return spellings_.contains({lowered, word.size()});
    }
    // "STRASSE" is not "Straße"; "MÄRCHEN" is "Märchen" and "GROSS" is no "groß".
    for (size_t i = 1; i < word.size(); ++i)
        lowered[i] = static_cast<char>(lowerCase(static_cast<uint8_t>(word[i])));
    if (spellings_.contains({lowered, word.size()})) return true;
    lowered[0] = word[0];
    return spellings_.contains({lowered, word.size()});
}

std::vector<std::string_view> LearnedSpellings::all() const {
    std::vector<std::string_view> words;
    words.reserve(order_.size());
    for (uint32_t ref : order_)
        words.emplace_back(spellingArena_.data() + ref + 1,
                           static_cast<uint8_t>(spellingArena_[ref]));
    return words;
}

size_t LearnedSpellings::memoryBytes() const {
    return spellingArena_.capacity() + canonicalArena_.capacity() + spellings_.memoryBytes() +
           canonicals_.memoryBytes() + order_.capacity() * sizeof(uint32_t);
}

std::string spellingsFileOf(std::string_view dictionaryPath) {
    return std::string(dictionaryPath) + ".spellings";
}

}  // namespace pelto
