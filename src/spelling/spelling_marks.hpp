#pragma once

#include <cstdint>

#include "editor/text_buffer.hpp"
#include "spelling/word_scanner.hpp"

namespace pelto {

class Editor;
class KnownWords;
class MarkChecker;

// Keeps an editor's marks of unknown words in step with its text: asks the program's checker
// about the lines in sight when they were not checked as they stand, and takes its answers.
class SpellingMarks {
  public:
    explicit SpellingMarks(Editor& editor);
    ~SpellingMarks();
    SpellingMarks(const SpellingMarks&) = delete;
    SpellingMarks& operator=(const SpellingMarks&) = delete;

    // Asks for what is not checked yet: the lines in sight after scrolling or a change of the
    // dictionaries or the rules, else the lines changed since. The header block is left out as
    // header says, and quote lines with skipQuotes.
    void refresh(const KnownWords& known, const LeftOutHeader& header, bool skipQuotes);
    // Takes the checker's answers that still fit the text; true when they changed the marks.
    bool takeAnswers();
    // No marks, and none asked for.
    void switchOff();

  private:
    // What a check of the lines in sight depends on besides the text.
    struct View {
        int32_t firstLine = -1;
        int32_t rows = 0;
        LeftOutHeader header;
        bool skipQuotes = false;
        bool wideLetters = false;
        uint64_t dictionaryChanges = 0;
        friend bool operator==(const View&, const View&) = default;
    };

    bool changesOnlyInWordAtCursor(bool wideLetters);

    Editor& editor_;
    MarkChecker& checker_;  // the program's, held as the idle moments ask it every time
    uint64_t owner_;
    uint64_t serial_ = 0;
    View checked_;  // of the last check of all the lines in sight that was taken
    View asked_;    // of the last request
    uint64_t askedChanges_ = UINT64_MAX;  // the text's changes at the last request
    bool askedAll_ = false;               // it was for all the lines in sight
    // The span of letters the last test of the word at the cursor found, and the text's changes
    // then; never matched when it found other characters there.
    uint64_t lettersChanges_ = UINT64_MAX - 1;
    TextPos lettersFrom_ = 0, lettersTo_ = 0;
    bool lettersWideLetters_ = false;
};

}  // namespace pelto
