/*
 * Looks a word up in the thesaurus, shows its synonyms grouped by meaning and replaces the word by
 * the one picked. offerSynonyms gets the thesaurus, lets opensSentence decide whether synonyms
 * need a capital, and has synonymList build two parallel lists, one to show and one to write.
 * Lines the text cannot hold are then filtered out of both together, so the index from the dialog
 * still finds its replacement. The thesaurus is shared by all calls and stays open once it has
 * been opened.
 */
#include "spelling/synonyms.hpp"

#include <memory>
#include <optional>

#include "editor/editor.hpp"
#include "editor/editor_query.hpp"
#include "framework/application.hpp"
#include "framework/button.hpp"
#include "framework/commands.hpp"
#include "framework/dialog.hpp"
#include "framework/list_viewer.hpp"
#include "framework/scroll_bar.hpp"
#include "platform/cp437.hpp"
#include "platform/letter_case.hpp"
#include "spelling/suggestions.hpp"
#include "spelling/word_replacement.hpp"

namespace pelto {

namespace {

constexpr uint16_t hcSynonyms = 51;
// A longer list scrolls; the dialog grows no further than these rows plus its frame and buttons.
constexpr int maxRows = 14;
constexpr int dialogWidth = 52;

// A colon counts as well, so a capitalised word after one is treated like a sentence's first word.
bool isSentenceEnd(uint8_t c) {
    return c == '.' || c == '!' || c == '?' || c == ':';
}

// What may stand before a sentence's first word: spaces, line ends, opening quotes and brackets
// (CP437 has "«" at 0xAE; the typographic quotes of a UTF-8 text are foreign characters).
bool mayLeadWord(const TextBuffer& text, TextPos pos) {
    const uint8_t c = text.charAt(pos);
    if (c == ' ' || c == '\t' || c == '"' || c == '\'' || c == '(' || c == '[' || c == 0xAE)
        return true;
    // The placeholder byte alone is not enough; a foreign character must really be stored at this
    // position.
    return c == foreignPlaceholder && text.foreignAt(pos) != 0;
}

// The thesaurus, opened at the first use; a missing one is looked for again the next time.
Thesaurus* programThesaurus(const std::string& settingsDir) {
    // Kept until the program ends. After a successful open settingsDir is no longer looked at, so
    // a later call with another directory gets the same thesaurus.
    static std::unique_ptr<Thesaurus> thesaurus;
    if (thesaurus) return thesaurus.get();
    Thesaurus::Trouble trouble = Thesaurus::Trouble::none;
    std::string file;
    thesaurus = Thesaurus::open(thesaurusFolders(settingsDir), trouble, file);
    if (trouble == Thesaurus::Trouble::missing)
        showMessage("\x03Kein Thesaurus gefunden.\r\x03(Paket mythes-de)", {},
                    mfError | mfOKButton);
    else if (trouble == Thesaurus::Trouble::unreadable)
        showMessage("Fehler beim Lesen der Datei %s."_cp, {cp437::fromUtf8(file)},
                    mfError | mfOKButton);
    // The static keeps ownership. Null means the open failed; where a trouble was reported, the
    // message has already been shown, so the caller just leaves.
    return thesaurus.get();
}

// The list dialog; the index chosen, or nothing on Esc.
std::optional<size_t> chooseSynonym(const std::vector<std::string>& lines) {
    Application* app = Application::instance();
    if (app == nullptr) return std::nullopt;
    const int rows = std::min(static_cast<int>(lines.size()), maxRows);
    Dialog dialog(Rect(0, 0, dialogWidth, rows + 7), "Synonyme");
    dialog.options |= ofCentered;
    dialog.helpCtx = hcSynonyms;
    auto* bar = dialog.add(
        std::make_unique<ScrollBar>(Rect(dialogWidth - 4, 2, dialogWidth - 3, 2 + rows)));
    auto* box = dialog.add(std::make_unique<ListBox>(Rect(3, 2, dialogWidth - 4, 2 + rows), bar));
    // Centres two buttons of 10 columns with a gap of 4: at width 52 they cover 14 to 24 and 28 to
    // 38, leaving 14 columns on either side.
    const int buttons = dialogWidth / 2 - 12;
    dialog.insert(std::make_unique<Button>(Rect(buttons, rows + 3, buttons + 10, rows + 5), "O~K~",
                                           cmdOK, bfDefault));
    dialog.insert(std::make_unique<Button>(Rect(buttons + 14, rows + 3, buttons + 24, rows + 5),
                                           "Abbruch", cmdCancel, bfNormal));
    box->newList(&lines);
    dialog.setCurrent(box, SelectMode::normal);
    if (app->executeDialog(&dialog) == cmdCancel) return std::nullopt;
    return static_cast<size_t>(box->focused);
}

}  // namespace

// Walks backwards from the word until something decides. In "Ende. (Gut" it passes the bracket and
// the space and meets the stop, so "Gut" opens a sentence; in "Ende, gut" the comma says no.
bool opensSentence(const TextBuffer& text, TextPos start, TextPos textStart) {
    int lineEnds = 0;
    for (TextPos p = start - 1; p >= textStart; --p) {
        const uint8_t c = text.charAt(p);
        if (c == '\n') continue;  // the LF of a CR LF pair
        if (c == '\r') {
            // Two line ends with nothing but leading characters between them make an empty line,
            // so a word below a heading without a stop opens a sentence too. A single line end
            // decides nothing.
            if (++lineEnds == 2) return true;
            continue;
        }
        if (mayLeadWord(text, p)) continue;
        // The first character that may not lead a word settles it.
        return isSentenceEnd(c);
    }
    // Nothing but leading characters lies between textStart and the word.
    return true;
}

SynonymList synonymList(const std::vector<SynonymGroup>& groups, const std::string& word,
                        bool capitalised) {
    SynonymList list;
    const std::string lowerWord = lowerCaseUtf8(word);
    for (const SynonymGroup& group : groups)
        for (size_t i = 0; i < group.words.size(); ++i) {
            const std::string written = synonymAsWritten(group.words[i]);
            // A group's first word stays even when it is the word looked up, because it heads the
            // meaning: for "Haus", a group of "Haus" and "Gebäude" still shows both. Further down
            // the word is dropped, whatever its case. An entry with nothing left to write is
            // dropped anywhere.
            if (written.empty() || (i > 0 && lowerCaseUtf8(written) == lowerWord)) continue;
            // The line shows the entry as the thesaurus has it, while the text gets the form from
            // synonymAsWritten. Both lists grow together and must stay equally long.
            list.shown.push_back((i == 0 ? "" : "  ") + group.words[i]);
            list.written.push_back(capitalised ? capitalisedUtf8(written) : written);
        }
    return list;
}

void offerSynonyms(Editor& editor, const SuggestedWord& word, TextPos textStart,
                   const std::string& settingsDir) {
    Thesaurus* thesaurus = programThesaurus(settingsDir);
    if (thesaurus == nullptr) return;
    // Both conditions are needed: a German noun has its capital anywhere, so in mid-sentence its
    // synonyms keep the case the thesaurus gives them.
    const bool capitalised =
        startsWithCapital(word.utf8) && opensSentence(editor, word.start, textStart);
    // Without a word the list stays empty, which leads to the same message as a word without
    // synonyms.
    const SynonymList list = word.start < word.end
                                 ? synonymList(thesaurus->lookup(word.utf8), word.utf8, capitalised)
                                 : SynonymList{};
    // Only what the text can hold is offered.
    std::vector<std::string> shown;
    std::vector<Replacement> replacements;
    for (size_t i = 0; i < list.shown.size(); ++i)
        if (std::optional<Replacement> r = asReplacement(list.written[i], editor.keepsForeign())) {
            shown.push_back(cp437::fromUtf8(list.shown[i]));
            replacements.push_back(std::move(*r));
        }
    if (shown.empty()) {
        showMessage("\x03Keine Synonyme", {}, mfInformation | mfOKButton);
        return;
    }
    if (const std::optional<size_t> chosen = chooseSynonym(shown))
        replaceWord(editor, word.start, word.end, replacements[*chosen]);
}

}  // namespace pelto
