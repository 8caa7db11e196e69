#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "editor/text_buffer.hpp"
#include "spelling/word_scanner.hpp"

namespace pelto {

class Dictionary;
class Editor;

struct LearnedWords {
    int32_t count = 0;    // words new to the dictionary
    bool failed = false;  // an insertion failed and ended the walk
};

// Stores every word of the text the dictionary does not know, front to back, quote lines left
// out as the spelling check leaves them out, and the header block as header says. The spelling of
// a word whose canonical form is known already is kept too, without counting it. After each word
// that is not left out, goOn (given the count so far) may end the walk by answering false.
LearnedWords learnWords(const TextBuffer& text, Dictionary& dictionary, bool skipQuotes,
                        const std::function<bool(int32_t)>& goOn, const LeftOutHeader& header = {});

// The first run of letters in the editor's selection, empty without one.
std::string firstSelectedWord(const TextBuffer& text);

// The commands on the focused editor: learn every word of its text, learn the selected word.
// Both keep the spellings learned beside the dictionary's file.
void learnText(Editor& editor, Dictionary& dictionary, const LeftOutHeader& header = {});
void learnWord(Editor& editor, Dictionary& dictionary);
// The application's command: takes a word out of the dictionary.
void removeWord(Dictionary& dictionary);

}  // namespace pelto
