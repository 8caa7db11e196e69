#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace pelto {

class Dictionary;
class SystemDictionary;

// The one rule for "known", which the spelling check, the list of unknown words and the
// suggestions share: the learned dictionary answers first, the system dictionary (when there is
// one) only its misses.
class KnownWords {
  public:
    KnownWords(const Dictionary& learned, std::shared_ptr<SystemDictionary> system)
        : learned_(learned), system_(std::move(system)) {}

    // word: CP437 letters; foreign: the characters CP437 lacks that stand at its placeholders, in
    // order. An empty word counts as known.
    bool contains(std::string_view word, std::span<const char32_t> foreign = {}) const;

    const Dictionary& learned() const { return learned_; }
    SystemDictionary* system() const { return system_.get(); }
    const std::shared_ptr<SystemDictionary>& sharedSystem() const { return system_; }

  private:
    const Dictionary& learned_;
    std::shared_ptr<SystemDictionary> system_;  // null without one
};

// A word of the text as UTF-8: CP437 letters, with the foreign characters at the placeholders.
std::string wordToUtf8(std::string_view word, std::span<const char32_t> foreign);

}  // namespace pelto
