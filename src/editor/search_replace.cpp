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
#include "platform/transliteration.hpp"

namespace pelto {

std::string findString;
std::string replaceString;
std::vector<ForeignChar> findForeign;
std::vector<ForeignChar> replaceForeign;
uint16_t editorOptions = efPromptOnReplace | efBackupFiles;

namespace {

// Takes over a confirmed dialog's text, cut to the longest search text.
void takeText(std::string& text, std::vector<ForeignChar>& foreign, const std::string& newText,
              std::vector<ForeignChar> newForeign) {
    text = newText.substr(0, maxSearchLength);
    std::erase_if(newForeign,
                  [&](const ForeignChar& c) { return c.pos >= static_cast<int32_t>(text.size()); });
    foreign = std::move(newForeign);
}

}  // namespace

void Editor::openFind() {
    FindRecord record{findString, editorOptions, findForeign};
    if (editorQuery(qryFind, &record) == cmdCancel) return;
    takeText(findString, findForeign, record.find, std::move(record.findForeign));
    editorOptions = record.options & ~efDoReplace;
    runFindReplace();
}

void Editor::openReplace() {
    ReplaceRecord record{findString, replaceString, editorOptions, findForeign, replaceForeign};
    if (editorQuery(qryReplace, &record) == cmdCancel) return;
    takeText(findString, findForeign, record.find, std::move(record.findForeign));
    takeText(replaceString, replaceForeign, record.replace, std::move(record.replaceForeign));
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
        if (!findText(findString, editorOptions, findForeign)) {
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
                insertMessageText(replaceString.data(), static_cast<int32_t>(replaceString.size()),
                                  replaceForeign, false);
                followCursor(false);
                unlockUpdates();
            }
        }
    } while (answer != cmdCancel && all);
}

bool Editor::findText(std::string_view text, uint16_t options,
                      std::span<const ForeignChar> foreign) {
    const TextMatch match = findSpan(*this, cursor, text, options, foreign);
    if (match.at < 0) return false;
    lockUpdates();
    setMarks(match.at, match.end, false);
    followCursor(!cursorInView());
    unlockUpdates();
    return true;
}

bool Editor::replaceAllAtOnce() {
    const auto find = [&](TextPos from, uint16_t options) {
        return findSpan(*this, from, findString, options, findForeign);
    };
    const TextMatch firstMatch = find(cursor, editorOptions);
    const TextPos first = firstMatch.at;
    if (first < 0) return true;
    const FittedText replacement = fitForText(replaceString, replaceForeign, "?");
    std::string result;
    TextPos copied = first;
    // Whole words are judged in the text as the replacements before have made it, as a run that
    // replaces one match after the other sees it: right behind a replacement the character
    // before a match is the replacement's last (or, for an empty one, what stood before it).
    const bool wholeWords = (editorOptions & efWholeWordsOnly) != 0;
    const uint16_t anywhere = editorOptions & ~efWholeWordsOnly;
    const auto standsAlone = [&](TextMatch m) {
        if (!wholeWords) return true;
        const TextPos before = m.at == copied ? first - 1 : m.at - 1;
        const bool letterBefore = m.at == copied && !result.empty()
                                      ? isWordLetter(result.back())
                                      : before >= 0 && isWordLetter(charAt(before));
        return !letterBefore && !(m.end < textLength && isWordLetter(charAt(m.end)));
    };
    std::optional<CarriedForeign> foreign;
    try {
        foreign.emplace(*this, first, textLength);
        TextMatch m = firstMatch;
        while (m.at >= 0) {
            if (!standsAlone(m)) {
                m = find(m.at + 1, anywhere);
                continue;
            }
            const TextPos i = m.at;
            const size_t kept = result.size();
            result.resize(kept + (i - copied));
            copyOut(result.data() + kept, copied, i - 1);
            foreign->moved(copied, i, static_cast<int32_t>(kept));
            foreign->added(replacement.foreign, static_cast<int32_t>(result.size()));
            result += replacement.text;
            copied = m.end;
            m = find(copied, anywhere);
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
