/*
 * Settles which word is meant, collects corrections for it and puts the one picked into the text.
 * offerSuggestions runs the steps in order: wordForSuggestions fixes the range, prepareSuggestions
 * hands the word to the worker, waitForList fetches the system dictionary's part, mergeSuggestions
 * adds the learned words, and chooseSuggestion asks the user. The word's UTF-8 form is the key
 * under which the list is requested and later taken, so both calls must use the same string. The
 * text changes in the last step, so leaving at an earlier point keeps text and mark as they were.
 */
#include "spelling/suggestions.hpp"

#include <algorithm>
#include <memory>
#include <optional>

#include "editor/editor.hpp"
#include "editor/editor_query.hpp"
#include "editor/options.hpp"
#include "framework/application.hpp"
#include "framework/button.hpp"
#include "framework/commands.hpp"
#include "framework/desktop.hpp"
#include "framework/dialog.hpp"
#include "framework/list_viewer.hpp"
#include "framework/scroll_bar.hpp"
#include "framework/static_text.hpp"
#include "platform/cp437.hpp"
#include "platform/message_form.hpp"
#include "spelling/known_words.hpp"
#include "spelling/near_words.hpp"
#include "spelling/spell_check.hpp"
#include "spelling/suggestion_worker.hpp"
#include "spelling/system_dictionary.hpp"
#include "spelling/word_replacement.hpp"
#include "spelling/word_scanner.hpp"

namespace pelto {

namespace {

// Places mergeSuggestions holds free for learned words even when the system dictionary alone could
// fill the list.
constexpr size_t roomForLearned = 3;
constexpr uint16_t hcSuggestions = 38;

// The wait box while the list is computed: true once it is ready (in list), false on Esc.
bool waitForList(SuggestionWorker& worker, const std::string& word,
                 std::vector<std::string>& list) {
    Application* app = Application::instance();
    if (app == nullptr) return false;
    auto box = std::make_unique<Dialog>(Rect(0, 0, 30, 6), "Vorschläge"_cp);
    box->options |= ofCentered;
    box->flags = 0;
    box->add(std::make_unique<StaticText>(Rect(2, 2, 28, 3), "\x03Suche Vorschläge..."_cp));
    box->add(std::make_unique<StaticText>(Rect(2, 3, 28, 4),
                                          "\x03"
                                          "Esc zum Abbruch"));
    View* shown = app->insertWindow(std::move(box));
    bool ready = false;
    // Keys typed meanwhile go to the list once it shows.
    const WaitEnd end = app->waitFor(
        [&] {
            if (std::optional<std::vector<std::string>> found = worker.take(word)) {
                list = std::move(*found);
                ready = true;
            }
            // The wait also ends when the worker is no longer asked for this word; ready then
            // stays false and the caller gets no list.
            return ready || !worker.isAskedFor(word);
        },
        KeysWhileWaiting::keptForLater, true);
    // A wait broken off leaves a request nobody will collect, so it is withdrawn.
    if (end != WaitEnd::done) worker.cancel();
    // The box belongs to the desktop since insertWindow, so it is taken down by the pointer that
    // call returned, whichever way the wait ended.
    if (shown != nullptr) app->desktop->remove(shown);
    return ready;
}

// The list dialog; the index chosen, or nothing on Esc.
std::optional<size_t> chooseSuggestion(const std::vector<std::string>& shown) {
    Application* app = Application::instance();
    if (app == nullptr) return std::nullopt;
    const int rows = static_cast<int>(shown.size());
    // The dialog grows with the list, so each line has a row and no scroll bar is needed: 10 lines
    // give a height of 17, with the list in rows 2 to 11 and the buttons from row 13.
    Dialog dialog(Rect(0, 0, 40, rows + 7), "Vorschläge"_cp);
    dialog.options |= ofCentered;
    dialog.helpCtx = hcSuggestions;
    auto list = std::make_unique<ListBox>(Rect(3, 2, 37, 2 + rows), nullptr);
    ListBox* box = list.get();
    dialog.insert(std::move(list));
    dialog.insert(
        std::make_unique<Button>(Rect(8, rows + 3, 18, rows + 5), "O~K~", cmdOK, bfDefault));
    dialog.insert(
        std::make_unique<Button>(Rect(22, rows + 3, 32, rows + 5), "Abbruch", cmdCancel, bfNormal));
    // The list box works on the caller's vector, which outlives this dialog.
    box->newList(&shown);
    dialog.setCurrent(box, SelectMode::normal);
    if (app->executeDialog(&dialog) == cmdCancel) return std::nullopt;
    return static_cast<size_t>(box->focused);
}

}  // namespace

SuggestedWord wordForSuggestions(const Editor& editor, const KnownWords& known,
                                 const SpellCheckMark& mark) {
    const WordWalk walk{false, known.system() != nullptr, {}, {}};
    WordScanner words(editor, walk);
    SuggestedWord w;
    // The check's mark counts only while the selection still matches it exactly and is not empty;
    // after a changed selection the cursor decides.
    const bool markedByCheck =
        editor.markStart == mark.start && editor.markEnd == mark.end && mark.start < mark.end;
    w.start = markedByCheck ? mark.start : words.wordStart(editor.cursor);
    w.end = words.wordEnd(w.start);
    // Right behind a word, as after typing it, the word is the one meant.
    if (w.start == w.end && editor.cursor > 0) {
        // With the cursor behind the last letter, stepping back one position lands inside the
        // word. If no word is there either, start and end stay equal, which callers read as "no
        // word".
        w.start = words.wordStart(editor.cursor - 1);
        w.end = words.wordEnd(w.start);
    }
    // Read after the last wordEnd call, so both texts belong to the range finally chosen.
    w.cp437 = words.word();
    w.utf8 = wordToUtf8(words.word(), words.wordForeign());
    return w;
}

void prepareSuggestions(const SuggestedWord& word, const KnownWords& known,
                        SuggestionWorker& worker) {
    // An empty range is never handed to the worker.
    if (known.system() != nullptr && word.start < word.end)
        worker.request(known.sharedSystem(), word.utf8);
}

std::vector<std::string> mergeSuggestions(std::vector<std::string> system,
                                          const std::vector<std::string>& learned) {
    std::vector<std::string> fresh;
    // A learned word the system dictionary also gave is dropped here and keeps its place in the
    // system list.
    for (const std::string& w : learned)
        if (std::find(system.begin(), system.end(), w) == system.end()) fresh.push_back(w);
    const size_t learnedKept = std::min(fresh.size(), roomForLearned);
    // Only as much is cut as the reserved places need. With a limit of ten, 10 system and 5 fresh
    // words become 7 and 3; 4 system and 8 fresh words lose nothing here, and the loop below adds
    // 6.
    if (system.size() + learnedKept > maxSuggestions) system.resize(maxSuggestions - learnedKept);
    for (const std::string& w : fresh) {
        if (system.size() == maxSuggestions) break;
        system.push_back(w);
    }
    return system;
}

void offerSuggestions(Editor& editor, const KnownWords& known, SpellCheckMark& mark,
                      SuggestionWorker& worker) {
    const SuggestedWord word = wordForSuggestions(editor, known, mark);
    if (word.start == word.end) {
        showMessage("\x03Keine Vorschläge"_cp, {}, mfInformation | mfOKButton);
        return;
    }
    if (known.system() != nullptr) prepareSuggestions(word, known, worker);
    // While the system dictionary computes its part.
    std::vector<std::string> learned;
    // The learned words are searched in CP437 but merged in UTF-8, since mergeSuggestions compares
    // the strings byte by byte with the system's.
    for (const std::string& w : nearLearnedWords(known.learned(), word.cp437, maxSuggestions))
        learned.push_back(cp437::toUtf8(w));
    std::vector<std::string> system;
    // A wait that gave no list ends the command without a message.
    if (known.system() != nullptr && !waitForList(worker, word.utf8, system)) return;
    const std::vector<std::string> all = mergeSuggestions(std::move(system), learned);
    std::vector<Replacement> replacements;
    std::vector<std::string> shown;
    for (const std::string& w : all) {
        std::optional<Replacement> r = asReplacement(w, editor.keepsForeign());
        // A correction the text cannot hold is skipped in both lists, so an index into shown is
        // also the index into replacements.
        if (!r) continue;
        shown.push_back(cp437::fromUtf8(w));
        replacements.push_back(std::move(*r));
    }
    if (shown.empty()) {
        showMessage("\x03Keine Vorschläge"_cp, {}, mfInformation | mfOKButton);
        return;
    }
    const std::optional<size_t> chosen = chooseSuggestion(shown);
    if (!chosen) return;
    const Replacement& r = replacements[*chosen];
    // An abbreviation offered with its stop takes the stop that follows the word: "bzw." for
    // "bzww." gives "bzw.", not "bzw..".
    const bool takesStop = r.bytes.ends_with('.') && editor.charAt(word.end) == '.';
    // In the "bzww." case the range grows by one to cover the stop, and the replacement brings its
    // own.
    replaceWord(editor, word.start, word.end + (takesStop ? 1 : 0), r);
    // The mark described the old word, and its end need not fit the new one.
    mark = {};
}

}  // namespace pelto
