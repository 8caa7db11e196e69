#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace pelto {

class Dictionary;
class SystemDictionary;

struct WordSurroundings;

// The one rule for "known", which the spelling check, the marks, the list of unknown words and
// the suggestions share: the learned dictionary answers first, the system dictionary (when there
// is one) only its misses. Beside a system dictionary, a learned word counts only in the spelling
// it was learned in, so that learning "Straße" never hides "Strasse" from the system dictionary.
class KnownWords {
  public:
    KnownWords(const Dictionary& learned, std::shared_ptr<SystemDictionary> system)
        : learned_(learned), system_(std::move(system)) {}

    // word: CP437 letters; foreign: the characters CP437 lacks that stand at its placeholders, in
    // order. An empty word counts as known.
    bool contains(std::string_view word, std::span<const char32_t> foreign = {}) const;
    // The learned dictionary's part of contains() for a word of CP437 letters alone: beside a
    // system dictionary the word as it was learned, else its canonical form.
    bool learnedKnows(std::string_view word) const;
    // Whether a word that contains() does not know is right as it is written, with the full stop
    // or the hyphen beside it ("bzw.", "Verbindungs-", "-gruppen"), as the system dictionary has
    // them.
    bool containsAsWritten(std::string_view word, std::span<const char32_t> foreign,
                           const WordSurroundings& surroundings) const;

    const Dictionary& learned() const { return learned_; }
    SystemDictionary* system() const { return system_.get(); }
    const std::shared_ptr<SystemDictionary>& sharedSystem() const { return system_; }

  private:
    const Dictionary& learned_;
    std::shared_ptr<SystemDictionary> system_;  // null without one
};

// A word of the text as UTF-8: CP437 letters, with the foreign characters at the placeholders.
std::string wordToUtf8(std::string_view word, std::span<const char32_t> foreign);
// The word (UTF-8) with the stop and hyphens beside it, as a key for verdicts on it as written:
// no plain word holds a stop or a hyphen.
std::string writtenForm(std::string_view utf8, const WordSurroundings& surroundings);

}  // namespace pelto
