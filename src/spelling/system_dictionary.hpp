#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace pelto {

// The setting's value that turns the system dictionary off.
inline constexpr std::string_view noSystemDictionary = "none";
inline constexpr std::string_view defaultSystemDictionary = "de_DE";

// Where NAME.aff and NAME.dic are looked for: beside the settings first, then on the usual
// search path of the system's spelling dictionaries ($DICPATH, then the shared folders). The
// folders come back as file system paths with a trailing "/".
std::vector<std::string> systemDictionaryFolders(std::string_view settingsDir);

// The names of a list of dictionaries ("de_DE,en_US"), in order.
std::vector<std::string> systemDictionaryNames(std::string_view list);

// The NAME.aff files the names of the list stand for, one a line, in the list's order: the
// first folder that holds one for a name; empty when none is found.
std::string affixFilesOf(std::string_view list, const std::vector<std::string>& folders);

// The system's spelling dictionaries, asked only about the words the learned dictionary does not
// know: a word is right when one of them knows it. Words go in and come out as UTF-8; each
// dictionary's own encoding is its business. Two threads may use one object: checks take turns,
// and so do suggestions, which never hold a check up.
class SystemDictionary {
  public:
    // Opens the dictionaries the list names ("de_DE" or "de_DE,en_US"): NAME.aff and NAME.dic
    // from the first folder that holds NAME.aff. A dictionary whose pair is missing, not a
    // regular file (a pipe, a device), unreadable or damaged is left out, and trouble names the
    // first file that could not be used (else it is left empty). Null when none of them could
    // be opened.
    static std::unique_ptr<SystemDictionary> open(std::string_view list,
                                                  const std::vector<std::string>& folders,
                                                  std::string& trouble);
    ~SystemDictionary();
    SystemDictionary(const SystemDictionary&) = delete;
    SystemDictionary& operator=(const SystemDictionary&) = delete;

    bool accepts(std::string_view word);
    // Up to `limit` corrections, the first dictionary's first, each dictionary's best first, in
    // the case the dictionary gives them; the first two of each further dictionary find room.
    // Parts of compounds ("-haus", "Haus-") and repeats are left out. Before each dictionary,
    // `abandoned` (when given) is asked whether the list is still wanted; once it says no, the
    // list ends there.
    std::vector<std::string> suggest(std::string_view word, size_t limit,
                                     const std::function<bool()>& abandoned = {});

  private:
    struct Speller;
    struct Part;
    explicit SystemDictionary(std::vector<Part> parts);

    std::vector<Part> parts_;
    std::mutex checking_;    // the checkers and their converters are for one thread at a time
    std::mutex suggesting_;  // likewise the suggesters
};

}  // namespace pelto
