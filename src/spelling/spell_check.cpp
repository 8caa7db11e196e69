#include "spelling/spell_check.hpp"

#include "editor/editor.hpp"
#include "editor/editor_query.hpp"
#include "editor/options.hpp"
#include "spelling/dictionary.hpp"
#include "spelling/word_scanner.hpp"

namespace pelto {

namespace {

void endOfText() {
    showMessage("\x03Textende erreicht.", {}, mfInformation | mfOKButton);
}

}  // namespace

void spellCheck(Editor& editor, const Dictionary& dictionary, TextPos checkedFrom) {
    if (editor.textLength == 0) {
        endOfText();
        return;
    }
    WordScanner words(editor, (pelto::options().optSpellFlags & spellSkipQuotes) != 0, checkedFrom);
    TextPos p = editor.cursor;
    for (;;) {
        // The word under the cursor is passed over: checking starts with the next one.
        p = words.nextWordStart(words.wordEnd(p));
        const TextPos e = words.wordEnd(p);
        const bool last = e >= editor.textLength - 1 || e == p;
        if (!words.isSkipped(p) && !dictionary.Contains(words.word())) {
            editor.setMarks(p, e, true);
            editor.followCursor(false);
            return;
        }
        if (last) {
            endOfText();
            return;
        }
    }
}

}  // namespace pelto
