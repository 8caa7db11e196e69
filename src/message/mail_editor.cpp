#include "message/mail_editor.hpp"

#include "editor/editor_query.hpp"
#include "editor/options.hpp"
#include "editor/paragraph_format.hpp"
#include "framework/application.hpp"
#include "message/address_book.hpp"
#include "message/char_table.hpp"
#include "message/git_message.hpp"
#include "message/header_block.hpp"
#include "message/insert_file.hpp"
#include "message/message_commands.hpp"
#include "message/print.hpp"
#include "message/quote.hpp"
#include "message/quote_dialog.hpp"
#include "message/special_chars.hpp"
#include "message/spelling_header.hpp"
#include "message/windows_text.hpp"
#include "platform/cp437.hpp"
#include "platform/paths.hpp"
#include "platform/system_info.hpp"
#include "spelling/known_words.hpp"
#include "spelling/learning.hpp"
#include "spelling/program_dictionary.hpp"
#include "spelling/spell_check.hpp"
#include "spelling/suggestion_worker.hpp"
#include "spelling/suggestions.hpp"
#include "spelling/synonyms.hpp"

namespace pelto {

namespace {

// Loading the system dictionary holds it for a while: the screen stays alive meanwhile, and a key
// pressed first drops the command (false). Corrections still computed are not waited for: they
// have a Hunspell of their own.
bool waitForSystemDictionary() {
    finishDictionaryLoad();
    Application* app = Application::instance();
    return app == nullptr || app->waitFor([] { return systemDictionaryLoaded(); },
                                          KeysWhileWaiting::endTheWait, false) == WaitEnd::done;
}

}  // namespace

MailEditor::MailEditor(const Rect& bounds, LongScrollBar* hScroll, LongScrollBar* vScroll,
                       EditorIndicator* posIndicator, std::string_view name)
    : FileEditor(bounds, hScroll, vScroll, posIndicator, name) {
    initFile();
}

MailEditor::~MailEditor() {
    if (clipboardEditor == this) clipboardEditor = nullptr;
}

bool MailEditor::isClipboardEditor() const {
    return isClipboard();
}

TextPos MailEditor::headerBlockEnd() const {
    return isClipboardEditor() ? 0 : pelto::headerBlockEnd(*this);
}

LeftOutHeader MailEditor::spellingHeaderOfDraft() const {
    return isClipboardEditor() ? LeftOutHeader{} : spellingHeader(*this);
}

CommentLines MailEditor::commentLines() const {
    return gitCommentLines(*this, gitCommentMarker_);
}

void MailEditor::applyEditorOptions() {
    const Options& o = pelto::options();
    autoIndent = (o.optEditorFlags & editorAutoIndent) != 0;
    overwrite = (o.optEditorFlags & editorInsertMode) == 0;
    setState(sfCursorIns, overwrite);
    wrapColumn = o.optLineLength;
}

// --- loading

bool MailEditor::loadFromFile() {
    const bool result = FileEditor::loadFromFile();
    gitCommentMarker_ = isGitMessageFile(fileName) && !isClipboardEditor()
                            ? gitCommentMarker(systemPath(fileName), *this)
                            : std::string();
    // Declining the conversion of a drawing leaves the cursor at the start of the text.
    if (result && !convertWindowsText(*this, 0, textLength, form)) return result;
    skipHeaderLines();
    return result;
}

void MailEditor::skipHeaderLines() {
    moveCursor(behindMarkedHeaderLines(*this), 0);
    // A draft whose headers are edited here: the answer is written below the empty line.
    if (const TextPos headerEnd = headerBlockEnd(); headerEnd > 0)
        moveCursor(lineAfter(headerEnd), 0);
    followCursor(false);
}

// --- commands

void MailEditor::handleEvent(Event& event) {
    // Typing makes the corrections being computed for the selected word worthless.
    if (event.what == evKeyDown) suggestionWorker().cancel();
    // Every editor in sight takes it.
    if (event.what == evBroadcast && event.message.command == cmdSpellingMarks) {
        refreshSpellingMarks();
        return;
    }
    FileEditor::handleEvent(event);
    if (event.what != evCommand) return;
    ChangeStep step(*this);
    // The other message commands stay disabled until their work is built.
    switch (event.message.command) {
        case cmdReplaceSpecialChars:
            replaceSpecialCharsCommand();
            break;
        case cmdQuote:
            quoteCommand();
            break;
        case cmdFormatText:
            lockUpdates();
            reformatParagraphs(*this, freeMemoryBytes);
            followCursor(false);
            unlockUpdates();
            break;
        case cmdSpellCheck:
            spellCheckCommand();
            break;
        case cmdSuggestions:
            if (waitForSystemDictionary())
                offerSuggestions(*this, knownWords(), spellCheckMark_, suggestionWorker());
            break;
        case cmdSynonyms:
            if (waitForSystemDictionary())
                offerSynonyms(*this, wordForSuggestions(*this, knownWords(), spellCheckMark_),
                              headerBlockEnd(), programDir());
            break;
        case cmdLearnWord:
            learnWord(*this, dictionary());
            break;
        case cmdLearnText:
            learnText(*this, dictionary(), spellingHeaderOfDraft());
            break;
        case cmdAddressBook:
            runAddressBook(this);
            break;
        case cmdInsertChar:
            runCharTable(*this);
            break;
        case cmdInsertFile:
            insertFileCommand(*this);
            break;
        case cmdPrint:
            printCommand(*this);
            break;
        default:
            return;
    }
    clearEvent(event);
}

void MailEditor::spellCheckCommand() {
    // The corrections for the word selected before are worthless once the check passes it.
    suggestionWorker().cancel();
    if (!waitForSystemDictionary()) return;
    const KnownWords known = knownWords();
    if (spellCheck(*this, known, spellCheckMark_, spellingHeaderOfDraft()))
        prepareSuggestions(wordForSuggestions(*this, known, spellCheckMark_), known,
                           suggestionWorker());
}

void MailEditor::refreshSpellingMarks() {
    // The dictionaries are never loaded for the marks' sake: the first screen must not wait.
    if (isClipboardEditor() || !dictionariesLoaded()) return;
    const KnownWords known = knownWords();
    const uint16_t flags = pelto::options().optSpellFlags;
    if (!marksWhileTyping(flags, known.system() != nullptr)) {
        const bool shown = !wordMarks.empty();
        spellingMarks_.switchOff();
        if (shown) drawView();
        return;
    }
    if (spellingMarks_.takeAnswers()) drawView();
    spellingMarks_.refresh(known, spellingHeaderOfDraft(), (flags & spellSkipQuotes) != 0);
}

void MailEditor::replaceSpecialCharsCommand() {
    if (containsGermanSpecialChars(*this))
        replaceGermanSpecialChars(*this);
    else
        showMessage("\x03Keine deutschen Sonderzeichen gefunden", {}, mfInformation | mfOKButton);
}

void MailEditor::quoteCommand() {
    // A string typed earlier is not offered again.
    std::string quote(defaultQuoteString);
    std::vector<ForeignChar> foreign;
    if (!askQuoteString(quote, foreign, keepsForeign())) return;
    lockUpdates();
    quoteMarkedLines(*this, quote, foreign);
    followCursor(false);
    unlockUpdates();
}

void MailEditor::refreshCommands() {
    FileEditor::refreshCommands();
    for (uint16_t command : {cmdReplaceSpecialChars, cmdAddressFromText, cmdAddressInsert,
                             cmdInsertChar, cmdInsertFile, cmdPrint})
        setCommandState(command, true);
    for (uint16_t command :
         {cmdSpellCheck, cmdSuggestions, cmdSynonyms, cmdLearnWord, cmdLearnText})
        setCommandState(command, true);
    setCommandState(cmdQuote, hasMarked());
    setCommandState(cmdFormatText, hasMarked());
}

bool MailEditor::valid(uint16_t command) {
    if (command == cmdValid) return TextBuffer::valid;
    bool result = true;
    // A UTF-8 or 8-bit text carries its umlauts: only a CP437 text is offered their spellings.
    if ((pelto::options().optSpecialCharFlags & specialWarnBeforeClose) && !isClipboardEditor() &&
        form.cp437() && containsGermanSpecialChars(*this) &&
        showMessage("\x03%s enthält Sonderzeichen.\r\x03"
                    "Ersetzen und speichern ?"_cp,
                    {shortFileName(fileName)},
                    mfInformation | mfYesButton | mfNoButton) == cmdYes) {
        replaceGermanSpecialChars(*this);
        result = TextBuffer::valid && saveFile();
    }
    return offerSave(result);
}

}  // namespace pelto
