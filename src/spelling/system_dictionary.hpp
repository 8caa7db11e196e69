#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

class Hunspell;

namespace pelto {

class EncodingConverter;

// The setting's value that turns the system dictionary off.
inline constexpr std::string_view noSystemDictionary = "none";
inline constexpr std::string_view defaultSystemDictionary = "de_DE";

// Where NAME.aff and NAME.dic are looked for: beside the settings first, then on the usual
// search path of the system's spelling dictionaries ($DICPATH, then the shared folders). The
// folders come back as file system paths with a trailing "/".
std::vector<std::string> systemDictionaryFolders(std::string_view settingsDir);

// The NAME.aff of the first folder that holds one; empty when none does.
std::string findAffixFile(std::string_view name, const std::vector<std::string>& folders);

// The system's spelling dictionary, asked only about the words the learned dictionary does not
// know. Words go in and come out as UTF-8; the dictionary's own encoding is its business. Two
// threads may use one object: their calls take turns.
class SystemDictionary {
  public:
    // Opens NAME.aff and NAME.dic from the first folder that holds NAME.aff. Null when the pair is
    // missing, unreadable or damaged; trouble then names the file that could not be used.
    static std::unique_ptr<SystemDictionary> open(std::string_view name,
                                                  const std::vector<std::string>& folders,
                                                  std::string& trouble);
    ~SystemDictionary();
    SystemDictionary(const SystemDictionary&) = delete;
    SystemDictionary& operator=(const SystemDictionary&) = delete;

    bool accepts(std::string_view word);
    // Up to `limit` corrections, best first, in the case the dictionary gives them; parts of
    // compounds ("-haus", "Haus-") are left out.
    std::vector<std::string> suggest(std::string_view word, size_t limit);

  private:
    SystemDictionary(std::unique_ptr<Hunspell> hunspell,
                     std::unique_ptr<EncodingConverter> toDictionary,
                     std::unique_ptr<EncodingConverter> fromDictionary);

    std::mutex mutex_;  // Hunspell and the converters are for one thread at a time
    std::unique_ptr<Hunspell> hunspell_;
    std::unique_ptr<EncodingConverter> toDictionary_;    // null when the dictionary is UTF-8
    std::unique_ptr<EncodingConverter> fromDictionary_;  // likewise
};

}  // namespace pelto
