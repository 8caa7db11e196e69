#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class MyThes;

namespace pelto {

class EncodingConverter;

// One meaning of a word and the words that share it, as the thesaurus writes them: remarks in
// brackets included ("Bude (ugs.)"). UTF-8.
struct SynonymGroup {
    std::vector<std::string> words;  // the first names the meaning
};

// The file names of the German thesaurus (Debian's mythes-de), without ".idx" and ".dat".
inline constexpr std::string_view germanThesaurusNames[] = {"th_de_DE_v2", "th_de_DE"};

// Where the thesaurus is looked for: beside the settings, then in the system's shared folders.
// File system paths with a trailing "/".
std::vector<std::string> thesaurusFolders(std::string_view settingsDir);

// The German thesaurus, asked for the synonyms of a word.
class Thesaurus {
  public:
    // Why open failed.
    enum class Trouble { none, missing, unreadable };

    // Opens NAME.idx and NAME.dat from the first folder that holds a NAME.idx. Null when there is
    // none (missing), or when a file is no regular file (a pipe, a device) or cannot be used
    // (unreadable: file then names it).
    static std::unique_ptr<Thesaurus> open(const std::vector<std::string>& folders,
                                           Trouble& trouble, std::string& file);
    ~Thesaurus();
    Thesaurus(const Thesaurus&) = delete;
    Thesaurus& operator=(const Thesaurus&) = delete;

    // The meanings of the word (UTF-8, any letter case), in the thesaurus's order; empty when it
    // knows the word not.
    std::vector<SynonymGroup> lookup(std::string_view word);

  private:
    Thesaurus(std::unique_ptr<MyThes> thesaurus, std::unique_ptr<EncodingConverter> toThesaurus,
              std::unique_ptr<EncodingConverter> fromThesaurus);

    std::unique_ptr<MyThes> thesaurus_;
    std::unique_ptr<EncodingConverter> toThesaurus_;    // null when the thesaurus is UTF-8
    std::unique_ptr<EncodingConverter> fromThesaurus_;  // likewise
};

// A word of the thesaurus as it goes into the text: remarks in brackets and a trailing "..."
// left out ("Bude (ugs.)" as "Bude", "behänd(e)" as "behänd").
std::string synonymAsWritten(std::string_view entry);

}  // namespace pelto
