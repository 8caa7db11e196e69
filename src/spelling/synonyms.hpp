#pragma once

#include <string>
#include <vector>

#include "editor/text_buffer.hpp"
#include "spelling/thesaurus.hpp"

namespace pelto {

class Editor;
struct SuggestedWord;

// Whether a word starting at `start` opens a sentence: nothing but spaces, line ends and opening
// quotes or brackets stand between it and the end of a sentence (".", "!", "?", ":"), an empty
// line, or textStart.
bool opensSentence(const TextBuffer& text, TextPos start, TextPos textStart);

// The lines of the synonym list and the word each puts into the text: each meaning's first word
// leads its group, the others follow indented; the word itself is not offered again. A
// capitalised word at a sentence's start gets its synonyms capitalised.
struct SynonymList {
    std::vector<std::string> shown;    // UTF-8
    std::vector<std::string> written;  // UTF-8
};
SynonymList synonymList(const std::vector<SynonymGroup>& groups, const std::string& word,
                        bool capitalised);

// The command "Synonyme...": the synonyms of the word (the one F4 selected, else the one at the
// cursor) from the German thesaurus found beside the settings or in the system's folders,
// grouped by meaning. Enter replaces the word by the one chosen, Esc leaves the text alone. A
// thesaurus that is missing or cannot be read, and a word it does not know, are said.
void offerSynonyms(Editor& editor, const SuggestedWord& word, TextPos textStart,
                   const std::string& settingsDir);

}  // namespace pelto
