#pragma once

#include <string>
#include <vector>

#include "editor/text_buffer.hpp"

namespace pelto {

class Editor;
class KnownWords;
class SuggestionWorker;
struct SpellCheckMark;

// The word the corrections are for: the one the spelling check selected, else the one at the
// cursor or right before it. Empty (start == end) when there is none.
struct SuggestedWord {
    TextPos start = 0;
    TextPos end = 0;
    std::string cp437;  // its letters, foreign characters as placeholders
    std::string utf8;   // the same as the system dictionary gets it
};
SuggestedWord wordForSuggestions(const Editor& editor, const KnownWords& known,
                                 const SpellCheckMark& mark);

// Starts computing the system dictionary's corrections for the word, when there is one.
void prepareSuggestions(const SuggestedWord& word, const KnownWords& known,
                        SuggestionWorker& worker);

// The command "Vorschläge...": waits for the system dictionary's list (a wait box, Esc cancels)
// when it is not ready, adds the learned words one or two edits away, and lets the user pick
// one. Enter replaces the word by it, Esc leaves the text alone; "Keine Vorschläge" when there
// is none. The spelling check then goes on behind the word.
void offerSuggestions(Editor& editor, const KnownWords& known, SpellCheckMark& mark,
                      SuggestionWorker& worker);

// The system dictionary's corrections followed by the learned ones, at most ten; room is kept
// for up to three learned words. Repeats are dropped.
std::vector<std::string> mergeSuggestions(std::vector<std::string> system,
                                          const std::vector<std::string>& learned);

}  // namespace pelto
