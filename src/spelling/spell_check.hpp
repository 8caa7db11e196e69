#pragma once

#include "editor/text_buffer.hpp"
#include "spelling/word_scanner.hpp"

namespace pelto {

class Editor;
class KnownWords;

// The word that the previous check selected: the next check goes on behind it while it is still
// selected; any other word at the cursor is checked.
struct SpellCheckMark {
    TextPos start = -1;
    TextPos end = -1;
};

// Looks for the first word from the cursor on that is not known and selects it, cursor at its
// start, in view; tells "Textende erreicht." when there is none. Quote lines are left out as the
// spelling options say, and the header block as header says. True when a word was selected.
bool spellCheck(Editor& editor, const KnownWords& known, SpellCheckMark& mark,
                const LeftOutHeader& header = {});

}  // namespace pelto
