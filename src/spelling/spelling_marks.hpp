#pragma once

#include <cstdint>

#include "editor/editor.hpp"
#include "spelling/known_words.hpp"
#include "spelling/mark_checker.hpp"
#include "spelling/word_scanner.hpp"

namespace pelto {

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
    void refresh(const KnownWords& known, const LeftOutHeader& header, bool skipQuotes) {
        // Typing a word asks nothing, and every idle moment meanwhile leaves here.
        if (editor_.wordMarks.inWatchedWord(editor_.cursor) &&
            viewOf(known, header, skipQuotes) == checked_)
            return;
        refreshView(viewOf(known, header, skipQuotes), known);
    }
    // Takes the checker's answers that still fit the text; true when they changed the marks.
    bool takeAnswers() { return checker_.hasAnswers() && takeWaitingAnswers(); }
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

    View viewOf(const KnownWords& known, const LeftOutHeader& header, bool skipQuotes) const {
        return {editor_.scrollLine,         editor_.size.y,           header, skipQuotes,
                known.system() != nullptr, checker_.dictionaryChanges()};
    }
    void refreshView(const View& view, const KnownWords& known);
    bool takeWaitingAnswers();
    // Watches the word at the cursor when the changes lie in it.
    bool changesOnlyInWordAtCursor(bool wideLetters);

    Editor& editor_;
    MarkChecker& checker_;  // the program's, held as the idle moments ask it every time
    uint64_t owner_;
    uint64_t serial_ = 0;
    View checked_;  // of the last check of all the lines in sight that was taken
    View asked_;    // of the last request
    uint64_t askedChanges_ = UINT64_MAX;  // the text's changes at the last request
    bool askedAll_ = false;               // it was for all the lines in sight
};

}  // namespace pelto
