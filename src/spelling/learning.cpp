/*
 * Adds words to the learned dictionary, from a whole text or from the selection, and takes single
 * words out. learnText asks first, then lets learnWords walk the text with a scanner while a
 * progress display counts and may stop it. learnWord and removeWord handle one word through a
 * shared dialog. Once confirmed, both learning commands write the spellings, while removeWord
 * saves nothing itself.
 */
#include "spelling/learning.hpp"

#include <chrono>

#include "editor/editor.hpp"
#include "editor/editor_query.hpp"
#include "editor/options.hpp"
#include "editor/word_letters.hpp"
#include "framework/application.hpp"
#include "framework/commands.hpp"
#include "platform/cp437.hpp"
#include "spelling/dictionary.hpp"
#include "spelling/dictionary_info.hpp"
#include "spelling/learn_progress.hpp"
#include "spelling/word_dialog.hpp"
#include "spelling/word_scanner.hpp"

namespace pelto {

namespace {

bool skipQuoteLines() {
    return (pelto::options().optSpellFlags & spellSkipQuotes) != 0;
}

// The dictionary itself is saved when the user says so; the spellings of what was learned are
// kept at once.
void keepSpellings(const Dictionary& dictionary) {
    if (dictionary.SaveSpellings()) return;
    std::string name = spellingsFileOf(dictionary.fileName);
    editorQuery(qryWriteError, &name);
}

bool confirmLearnText(bool skipQuotes) {
    // "nicht " brings its own trailing space, so the sentence stays evenly spaced when the empty
    // string goes in instead.
    const std::string text = formatMessage(
        "Alle im Text vorhandenen Wörter werden nun in das Wörterbuch "
        "aufgenommen.\r\rWARNUNG: Ein Entfernen ist nur für einzelne Wörter "
        "möglich.\r\rZeilen die Quote-Zeichen enthalten werden %sberücksichtigt."_cp,
        {std::string(skipQuotes ? "nicht " : "")});
    return runLearnTextQuestion(text) == cmdOK;
}

}  // namespace

LearnedWords learnWords(const TextBuffer& text, Dictionary& dictionary, bool skipQuotes,
                        const std::function<bool(int32_t)>& goOn, const LeftOutHeader& header) {
    LearnedWords result;
    WordScanner words(text, WordWalk{skipQuotes, false, header, text.commentLines()});
    for (TextPos p = words.nextWordStart(0); p < text.textLength;) {
        // word() takes no position and gives the word last walked, so wordEnd has to run before
        // it.
        const TextPos e = words.wordEnd(p);
        if (!words.isSkipped(p)) {
            if (!dictionary.Contains(words.word())) {
                if (!dictionary.Insert(words.word())) {
                    // Words inserted before the failure stay in the dictionary and in count; the
                    // one that failed is not counted.
                    result.failed = true;
                    break;
                }
                ++result.count;
            } else {
                // With "Strasse" known, "Straße" has the same canonical form and lands here: only
                // its spelling is new.
                dictionary.spellings.add(words.word());
            }
            // Asked after the word is stored, so stopping keeps it and leaves failed false.
            if (!goOn(result.count)) break;
        }
        p = words.nextWordStart(e);
    }
    return result;
}

std::string firstSelectedWord(const TextBuffer& text) {
    if (!text.hasMarked()) return {};
    TextPos a = text.markStart;
    // markEnd lies one past the selection. With "  ab," marked from 10 to 15, b is 14, a moves to
    // 12 and the word is "ab".
    const TextPos b = text.markEnd - 1;
    while (!isWordLetter(text.charAt(a)) && a < b) ++a;
    std::string word;
    // Without a letter in the selection a stops at b, this loop adds nothing and the word stays
    // empty.
    for (TextPos p = a; p <= b && isWordLetter(text.charAt(p)); ++p)
        word += static_cast<char>(text.charAt(p));
    return word;
}

void learnText(Editor& editor, Dictionary& dictionary, const LeftOutHeader& header) {
    if (editor.textLength < 2) return;
    const bool skipQuotes = skipQuoteLines();
    if (!confirmLearnText(skipQuotes)) return;
    LearnProgress progress;
    const LearnedWords learned = learnWords(
        editor, dictionary, skipQuotes, [&](int32_t count) { return progress.update(count); },
        header);
    progress.finish(learned.count);
    // Runs after a stop or a failed insertion too, since the words learned until then remain.
    keepSpellings(dictionary);
    if (learned.failed)
        showMessage("Lernvorgang aufgrund von Speichermangel abgebrochen", {},
                    mfInformation | mfOKButton);
    showDictionaryInfo(dictionary);
}

void learnWord(Editor& editor, Dictionary& dictionary) {
    std::string word = firstSelectedWord(editor).substr(0, maxDialogWord);
    // Emptiness is tested after the dialog, so a word can be typed there without a selection.
    if (!runWordDialog(WordDialog::learn, word) || word.empty()) return;
    if (!dictionary.Insert(word))
        showMessage("Wort aufgrund von Speichermangel nicht eingefügt"_cp, {},
                    mfError | mfOKButton);
    keepSpellings(dictionary);
}

void removeWord(Dictionary& dictionary) {
    std::string word;
    if (!runWordDialog(WordDialog::remove, word)) return;
    if (!dictionary.Contains(word))
        showMessage(
            "\x03"
            "Dieses Wort ist im Wörterbuch nicht vorhanden"_cp,
            {}, mfInformation | mfOKButton);
    else
        dictionary.Remove(word);
}

}  // namespace pelto
