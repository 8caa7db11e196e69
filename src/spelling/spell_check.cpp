#include "spelling/spell_check.hpp"

#include "editor/editor.hpp"
#include "editor/editor_query.hpp"
#include "editor/options.hpp"
#include "spelling/known_words.hpp"
#include "spelling/word_scanner.hpp"

namespace pelto {

namespace {

void endOfText() {
    showMessage("\x03Textende erreicht.", {}, mfInformation | mfOKButton);
}

}  // namespace

bool spellCheck(Editor& editor, const KnownWords& known, SpellCheckMark& mark,
                TextPos checkedFrom) {
    if (editor.textLength == 0) {
        endOfText();
        return false;
    }
    const WordWalk walk{(pelto::options().optSpellFlags & spellSkipQuotes) != 0,
                        known.system() != nullptr, checkedFrom};
    WordScanner words(editor, walk);
    const bool markedByCheck =
        editor.cursor == mark.start && editor.markStart == mark.start && editor.markEnd == mark.end;
    TextPos p = markedByCheck ? words.wordEnd(editor.cursor) : words.wordStart(editor.cursor);
    for (p = words.nextWordStart(p);; p = words.nextWordStart(p)) {
        const TextPos e = words.wordEnd(p);
        const bool last = e >= editor.textLength - 1 || e == p;
        if (!words.isSkipped(p) && !known.contains(words.word(), words.wordForeign())) {
            editor.setMarks(p, e, true);
            editor.followCursor(false);
            mark = {p, e};
            return true;
        }
        if (last) {
            endOfText();
            return false;
        }
        p = e;
    }
}

}  // namespace pelto
