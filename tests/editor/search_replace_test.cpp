/*
 * Drives the editor's find and replace from end to end and checks the text, selection and cursor
 * it leaves behind. The fixture swaps the global query hook for a script, so the questions and
 * reports of a run are logged and answered in code. Its helpers write the global search text,
 * replacement and options, then call runFindReplace; the dialog test fills the same globals
 * through openFind and openReplace instead. Expected states are written as marked text, with | for
 * the cursor and brackets round the selection.
 */
#include "editor/search_replace.hpp"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "editor/editor_query.hpp"
#include "editor_fixture.hpp"
#include "foreign_text.hpp"

namespace pelto {
namespace {

// The query hook for these tests: logs every code and answers from a script (Yes/No/Cancel for
// the replacement question, the edited record for the dialogs).
struct ScriptedQuery {
    std::vector<uint16_t> codes;
    std::deque<uint16_t> answers;
    FindRecord findDialog;
    ReplaceRecord replaceDialog;
    uint16_t dialogAnswer = cmdOK;
    Point promptedAt;

    // query is static and gets no context argument, so this pointer leads it to the script of the
    // running test.
    static inline ScriptedQuery* current = nullptr;
    static uint16_t query(uint16_t code, void* info) {
        ScriptedQuery& s = *current;
        s.codes.push_back(code);
        switch (code) {
            case qryFind:
                if (s.dialogAnswer == cmdOK) *static_cast<FindRecord*>(info) = s.findDialog;
                return s.dialogAnswer;
            case qryReplace:
                if (s.dialogAnswer == cmdOK) *static_cast<ReplaceRecord*>(info) = s.replaceDialog;
                return s.dialogAnswer;
            case qryReplacePrompt: {
                s.promptedAt = *static_cast<Point*>(info);
                // An exhausted script cancels, so a run that asks more often than expected ends
                // here and shows up in codes.
                if (s.answers.empty()) return cmdCancel;
                const uint16_t answer = s.answers.front();
                s.answers.pop_front();
                return answer;
            }
            default:
                return cmdOK;
        }
    }
};

template <int32_t capacity>
struct SearchFixtureOf : test::EditorFixtureOf<Editor> {
    ScriptedQuery script;
    // Initialised before the constructor body installs the script, so it holds the hook the
    // destructor must put back.
    EditorQuery savedQuery = editorQuery;

    SearchFixtureOf() : EditorFixtureOf(Rect(0, 0, 80, 23), capacity) {
        ScriptedQuery::current = &script;
        editorQuery = ScriptedQuery::query;
        // Search text, replacement and options are globals that outlive a test, so each test
        // starts from known values.
        findString.clear();
        replaceString.clear();
        editorOptions = efPromptOnReplace;
    }
    ~SearchFixtureOf() override { editorQuery = savedQuery; }

    void search(const std::string& find, uint16_t options) {
        findString = find;
        editorOptions = options;
        editor->runFindReplace();
    }
    // Sets the replacement first because search already starts the run; efDoReplace is what turns
    // that run into a replace.
    void replace(const std::string& find, const std::string& replacement, uint16_t options) {
        replaceString = replacement;
        search(find, options | efDoReplace);
    }
};
using Search = SearchFixtureOf<1 << 16>;

TEST_F(Search, FindSelectsEachMatchInTurnAndSaysWhenThereIsNoMore) {
    load("|ein Wort und wort");
    search("WORT", 0);
    EXPECT_EQ(marked(), "ein [Wort|] und wort");
    editor->runFindReplace();
    EXPECT_EQ(marked(), "ein Wort und [wort|]");
    EXPECT_TRUE(script.codes.empty());
    // Nothing follows the second match and the search does not wrap round to the first, so the
    // selection stays and one qrySearchFailed is logged.
    editor->runFindReplace();
    EXPECT_EQ(marked(), "ein Wort und [wort|]");
    EXPECT_EQ(script.codes, std::vector<uint16_t>{qrySearchFailed});
}

TEST_F(Search, DialogsTakeOverTextsAndOptionsOnlyWhenConfirmed) {
    load("|aXa xa");
    findString = "alt";
    script.dialogAnswer = cmdCancel;
    editor->openFind();
    EXPECT_EQ(findString, "alt");
    EXPECT_EQ(marked(), "|aXa xa");

    script.dialogAnswer = cmdOK;
    // openFind must drop the efDoReplace in this record. With case respected, "xa" skips the "Xa"
    // at offset 1 and matches at 4.
    script.findDialog = {"xa", efCaseSensitive | efReplaceAll | efDoReplace, {}};
    editor->openFind();
    EXPECT_EQ(findString, "xa");
    EXPECT_EQ(editorOptions, efCaseSensitive | efReplaceAll);  // a find never replaces
    EXPECT_EQ(marked(), "aXa [xa|]");

    load("|aXa xa");
    script.replaceDialog = {"X", "-", efReplaceAll, {}, {}};
    editor->openReplace();
    EXPECT_EQ(replaceString, "-");
    EXPECT_EQ(editorOptions, efReplaceAll | efDoReplace);
    EXPECT_EQ(marked(), "a-a -|a");
    // F7 repeats the replace.
    load("|xx");
    editor->runFindReplace();
    EXPECT_EQ(marked(), "--|");
}

TEST_F(Search, ConfirmationYesReplacesNoSkipsCancelEnds) {
    load("|a1 a2 a3 a4");
    // One answer for each match: the first a becomes bb, the second stays, and the cancel at the
    // third leaves that match selected and the fourth never asked about.
    script.answers = {cmdYes, cmdNo, cmdCancel};
    replace("a", "bb", efPromptOnReplace | efReplaceAll);
    EXPECT_EQ(marked(), "bb1 a2 [a|]3 a4");
    EXPECT_EQ(script.codes, (std::vector<uint16_t>(3, qryReplacePrompt)));
    // Without "replace all" one match is handled.
    script.answers = {cmdYes};
    load("|a1 a2");
    replace("a", "c", efPromptOnReplace);
    EXPECT_EQ(marked(), "c|1 a2");
}

TEST_F(Search, ReplaceAllNeverSearchesAReplacementAndEndsSilently) {
    struct Case {
        const char* name;
        const char* before;
        const char* find;
        const char* replacement;
        uint16_t options;
        const char* after;
    };
    // In "--" the first "-" becomes x, so the second now follows a letter and is no whole word. In
    // "-x-x" the second "-x" becomes a whole word once the x before it has gone.
    const Case cases[] = {
        {"a by aa", "|banana", "a", "aa", 0, "baanaanaa|"},
        {"from the cursor on", "a a| a a", "a", "b", 0, "a a b b|"},
        {"case folded", "|Wort wort WORT", "wort", "X", 0, "X X X|"},
        {"exact case", "|Wort wort WORT", "wort", "X", efCaseSensitive, "Wort X| WORT"},
        {"whole words", "|Wort Wortes Wort", "Wort", "W", efWholeWordsOnly, "W Wortes W|"},
        {"removed", "|a-b-c", "-", "", 0, "ab|c"},
        {"across lines", "|x\r\nx\r\ny", "x\r\n", "", 0, "|y"},
        // The next match is judged by the letter the replacement left before it.
        {"behind a replacement", "|--", "-", "x", efWholeWordsOnly, "x|-"},
        {"a word only after the replacement before it", "|-x-x", "-x", "-", efWholeWordsOnly,
         "--|"},
        {"a word only after the empty replacement before it", "|-x-x", "-x", "", efWholeWordsOnly,
         "|"},
        {"no match", "|abc", "z", "y", 0, "|abc"},
        // Characters that CP437 lacks stay in their places; a "■" searched for is a real one.
        {"longer beside foreign characters", "|„Preis“ 5 € – Preis 😀 Preis.", "Preis", "Kosten", 0,
         "„Kosten“ 5 € – Kosten 😀 Kosten|."},
        {"shorter beside foreign characters", "|„Preis“ 5 € – Preis 😀 Preis.", "Preis", "P", 0,
         "„P“ 5 € – P 😀 P|."},
        {"removed between foreign characters", "|€-„-“-–-😀", "-", "", 0, "€„“–|😀"},
        {"a real square, not the euro", "|€ ■ €■", "■", "x", 0, "€ x €x|"},
    };
    for (const Case& c : cases) {
        for (const uint16_t prompt : {uint16_t{0}, efPromptOnReplace}) {
            test::loadMarkedUtf8(*editor, c.before);
            script.codes.clear();
            // Twenty answers are more than any case has matches; a queue run dry would cancel and
            // cut the replacement short.
            script.answers.assign(20, cmdYes);
            replace(cp437::fromUtf8(c.find), cp437::fromUtf8(c.replacement),
                    c.options | efReplaceAll | prompt);
            EXPECT_EQ(test::markedTextUtf8(*editor), c.after)
                << c.name << (prompt ? " with questions" : "");
            // Only replacement questions may turn up: a replace-all run reports no failed search,
            // not even in the case without a match.
            for (const uint16_t code : script.codes) EXPECT_EQ(code, qryReplacePrompt) << c.name;
        }
    }
}

TEST_F(Search, AnEmptySearchTextChangesNothingAndIsNotFound) {
    // An empty text is reported as not found even with efReplaceAll, where a real text without a
    // match ends silently.
    for (const uint16_t options : {uint16_t{0}, uint16_t(efDoReplace | efReplaceAll)}) {
        load("ab|c");
        script.codes.clear();
        replaceString = "x";
        search("", options);
        EXPECT_EQ(marked(), "ab|c");
        EXPECT_EQ(script.codes, std::vector<uint16_t>{qrySearchFailed});
    }
}

TEST_F(Search, AMatchOffScreenComesToTheMiddleOfTheView) {
    std::string text;
    for (int i = 0; i < 100; ++i) text += (i == 80 ? "Ziel" : "Zeile") + std::string("\r\n");
    load("|" + text);
    search("ziel", 0);
    EXPECT_EQ(editor->cursorLine, 80);
    EXPECT_EQ(editor->cursorLine - editor->scrollLine, editor->size.y / 2);
    // A match already in view does not scroll it.
    load("|" + text);
    search("zeile", 0);
    EXPECT_EQ(editor->scrollLine, 0);
}

// The store holds the text below and two bytes more.
using ShortOfMemory = SearchFixtureOf<7>;

// The text takes 5 of 7 bytes. The first replacement adds 2 and just fits; the second and third
// would each need 9 bytes, so both are reported and skipped, and the cursor still ends behind the
// last match.
TEST_F(ShortOfMemory, AReplacementWithoutMemoryIsReportedAndTheRunGoesOn) {
    load("|a a a");
    replace("a", "aaa", efReplaceAll);
    EXPECT_EQ(marked(), "aaa a a|");
    EXPECT_EQ(script.codes, (std::vector<uint16_t>(2, qryOutOfMemory)));
}

}  // namespace
}  // namespace pelto
