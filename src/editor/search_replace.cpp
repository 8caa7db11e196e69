// Find and replace: the dialogs' records in and out through editorQuery, the search loop with
// its replacement questions, and replace-all as one change.
#include "editor/search_replace.hpp"

#include <optional>
#include <string>

#include "editor/editor.hpp"
#include "editor/editor_query.hpp"
#include "editor/find_text.hpp"
#include "editor/replace_span.hpp"
#include "editor/word_letters.hpp"
#include "framework/commands.hpp"

namespace pelto {

std::string findString;
std::string replaceString;
uint16_t editorOptions = efPromptOnReplace | efBackupFiles;

void Editor::openFind() {
    FindRecord record{findString, editorOptions};
    if (editorQuery(qryFind, &record) == cmdCancel) return;
    findString = record.find.substr(0, maxSearchLength);
    editorOptions = record.options & ~efDoReplace;
    runFindReplace();
}

void Editor::openReplace() {
    ReplaceRecord record{findString, replaceString, editorOptions};
    if (editorQuery(qryReplace, &record) == cmdCancel) return;
    findString = record.find.substr(0, maxSearchLength);
    replaceString = record.replace.substr(0, maxSearchLength);
    editorOptions = record.options | efDoReplace;
    runFindReplace();
}

void Editor::runFindReplace() {
    // An empty text would match at the cursor for ever.
    if (findString.empty()) {
        editorQuery(qrySearchFailed, nullptr);
        return;
    }
    const bool replacing = (editorOptions & efDoReplace) != 0;
    const bool all = (editorOptions & efReplaceAll) != 0;
    if (replacing && all && !(editorOptions & efPromptOnReplace) && replaceAllAtOnce()) return;
    uint16_t answer;
    do {
        answer = cmdCancel;
        if (!findText(findString, editorOptions)) {
            // A replace-all run ends silently when nothing more is found.
            if (!(replacing && all)) editorQuery(qrySearchFailed, nullptr);
        } else if (replacing) {
            answer = cmdYes;
            if (editorOptions & efPromptOnReplace) {
                Point where = makeGlobal({cursorCol - scrollCol, cursorLine - scrollLine});
                answer = editorQuery(qryReplacePrompt, &where);
            }
            if (answer == cmdYes) {
                lockUpdates();
                insertText(replaceString.data(), static_cast<uint16_t>(replaceString.size()),
                           false);
                followCursor(false);
                unlockUpdates();
            }
        }
    } while (answer != cmdCancel && all);
}

bool Editor::findText(std::string_view text, uint16_t options) {
    const TextPos i = findMatch(*this, cursor, text, options);
    if (i < 0) return false;
    lockUpdates();
    setMarks(i, i + static_cast<TextPos>(text.size()), false);
    followCursor(!cursorInView());
    unlockUpdates();
    return true;
}

bool Editor::replaceAllAtOnce() {
    const auto n = static_cast<TextPos>(findString.size());
    const TextPos first = findMatch(*this, cursor, findString, editorOptions);
    if (first < 0) return true;
    std::string result;
    TextPos copied = first;
    // Whole words are judged in the text as the replacements before have made it, as a run that
    // replaces one match after the other sees it: right behind a replacement the character
    // before a match is the replacement's last (or, for an empty one, what stood before it).
    const bool wholeWords = (editorOptions & efWholeWordsOnly) != 0;
    const uint16_t anywhere = editorOptions & ~efWholeWordsOnly;
    const auto standsAlone = [&](TextPos i) {
        if (!wholeWords) return true;
        const TextPos before = i == copied ? first - 1 : i - 1;
        const bool letterBefore = i == copied && !result.empty()
                                      ? isWordLetter(result.back())
                                      : before >= 0 && isWordLetter(charAt(before));
        return !letterBefore && !(i + n < textLength && isWordLetter(charAt(i + n)));
    };
    // Matches never hold a character that CP437 lacks, so every one lies in a copied piece.
    std::optional<CarriedForeign> foreign;
    try {
        foreign.emplace(*this, first, textLength);
        TextPos i = first;
        while (i >= 0) {
            if (!standsAlone(i)) {
                i = findMatch(*this, i + 1, findString, anywhere);
                continue;
            }
            const size_t kept = result.size();
            result.resize(kept + (i - copied));
            copyOut(result.data() + kept, copied, i - 1);
            foreign->moved(copied, i, static_cast<int32_t>(kept));
            result += replaceString;
            copied = i + n;
            i = findMatch(*this, copied, findString, anywhere);
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    lockUpdates();
    const bool done = replaceSpan(*this, first, copied, result, foreign->result(), foreign->kept());
    if (done) followCursor(!cursorInView());
    unlockUpdates();
    return done;
}

}  // namespace pelto
