#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "clipboard_fixture.hpp"
#include "editor/editor_commands.hpp"
#include "editor/paragraph_format.hpp"
#include "editor/search_replace.hpp"
#include "message/quote.hpp"
#include "platform/keys.hpp"
#include "test_keys.hpp"

namespace pelto {

namespace {

using test::ctrl;
using test::Key;
using test::letter;

using Undo = test::ClipboardFixture;

// Ctrl+U undoes and Ctrl+Z redoes here. Ctrl+Q is the first key of two-key commands such as Ctrl+Q
// Y.
const Key ctrlU{ctrl('U')};
const Key ctrlZ{ctrl('Z')};
const Key ctrlQ{kb::ctrlQ};

// Replace-all without questions, as the replace dialog leaves it, for the test's duration.
struct ReplaceAllSettings {
    // In the initialisers the inner find and replace are the parameters: each new value goes into
    // the global and the old one comes back into the member of the same name.
    ReplaceAllSettings(std::string find, std::string replace)
        : find(std::exchange(findString, std::move(find))),
          replace(std::exchange(replaceString, std::move(replace))),
          options(std::exchange(editorOptions, efDoReplace | efReplaceAll)) {}
    // Runs on a failed ASSERT's early return too, so the globals don't carry over into later
    // tests.
    ~ReplaceAllSettings() {
        findString = find;
        replaceString = replace;
        editorOptions = options;
    }
    // The values from before construction, not the ones in force.
    std::string find, replace;
    uint16_t options;
};

}  // namespace

TEST_F(Undo, EachChangeIsTakenBackWithItsSelectionAndBroughtBackAgain) {
    // The keys of a case must make exactly one undo step, since a single Ctrl+U has to lead back
    // to the loaded text.
    struct Case {
        const char* name;
        const char* before;
        std::vector<Key> keys;  // the change and what follows it before Ctrl+U
        const char* changed;
        const char* undone;
    };
    // Undo puts the cursor where the change was, not where later keys moved it. In the first case
    // Ctrl+Y removes "cd" with its line end and Up and End go to offset 2; undo brings the line
    // back and sets the cursor behind it, at offset 8. Pasting over a selection deletes and
    // inserts, yet one undo restores both the text and the selection.
    const Case cases[] = {
        {"Ctrl+Y, cursor moves: the line is back, the cursor behind it",
         "ab\r\nc|d\r\nef",
         {{kb::ctrlY}, {kb::up}, {kb::end}},
         "ab|\r\nef",
         "ab\r\ncd\r\n|ef"},
        {"Ctrl+Y on the last line", "ab\r\nc|d", {{kb::ctrlY}}, "ab\r\n|", "ab\r\ncd|"},
        {"Ctrl+T", "a|bc def", {{ctrl('T')}}, "a|def", "abc |def"},
        {"Ctrl+Q Y", "ab|cd\r\nef", {ctrlQ, {letter('y')}}, "ab|\r\nef", "abcd|\r\nef"},
        {"Ctrl+Q H", "ab|cd", {ctrlQ, {ctrl('H')}}, "|cd", "ab|cd"},
        {"Ctrl+Del brings the block back selected", "a[bc|]d", {{kb::ctrlDel}}, "a|d", "a[bc|]d"},
        {"a backward block", "a[|b\r\nc]de", {{kb::ctrlDel}, {kb::right}}, "ad|e", "a[|b\r\nc]de"},
        {"a run of typing", "a|b", {{letter('x')}, {letter('y')}, {letter('z')}}, "axyz|b", "a|b"},
        {"a run of Backspace", "abc|d", {{kb::back}, {kb::back}}, "a|d", "abc|d"},
        {"a run of Del", "a|bcd", {{kb::del}, {kb::del}}, "a|d", "abc|d"},
        {"Enter", "a|b", {{kb::enter}}, "a\r\n|b", "a|b"},
        {"paste over a selection",
         "[ab|]c",
         {{kb::ctrlIns}, {kb::right, kb::leftShift}, {kb::shiftIns, kb::leftShift}},
         "ab|",
         "[abc|]"},
        {"cut", "x[ab|]c", {{kb::shiftDel, kb::leftShift}}, "x|c", "x[ab|]c"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(c.before);
        pressAll(c.keys);
        // An ASSERT, so a change that went wrong ends the whole test, later cases included, before
        // undo is judged on a false start.
        ASSERT_EQ(marked(), c.changed);
        EXPECT_TRUE(View::commandEnabled(cmdUndo));
        EXPECT_FALSE(View::commandEnabled(cmdRedo));
        pressAll({ctrlU});
        EXPECT_EQ(marked(), c.undone);
        // Nothing is left to undo, which shows that a run such as three typed letters was one
        // step.
        EXPECT_FALSE(View::commandEnabled(cmdUndo));
        EXPECT_TRUE(View::commandEnabled(cmdRedo));
        EXPECT_FALSE(editor->modified);
        pressAll({ctrlZ});
        // Redo is held only to the text, so the cursor and selection signs are taken out first:
        // "a[bc|]d" would become "abcd".
        std::string changed = c.changed;
        std::erase_if(changed, [](char ch) { return ch == '|' || ch == '[' || ch == ']'; });
        EXPECT_EQ(test::textOf(*editor), changed);
        EXPECT_TRUE(editor->modified);
        EXPECT_FALSE(View::commandEnabled(cmdRedo));
    }
}

TEST_F(Undo, RedoGivesTheChangedTextAndANewChangeDropsIt) {
    load("one tw|o");
    // Three steps: x gives "one twx|o", Left and Backspace give "one t|xo", and Ctrl+Y empties the
    // line. Left changes no text and makes no step.
    pressAll({{letter('x')}, {kb::left}, {kb::back}, {kb::ctrlY}});
    EXPECT_EQ(marked(), "|");
    pressAll({ctrlU, ctrlU, ctrlU});
    EXPECT_EQ(marked(), "one tw|o");
    pressAll({ctrlZ, ctrlZ});
    EXPECT_EQ(marked(), "one t|xo");
    // One undo gives "one tw|xo" with two steps left to redo. Typing q starts a new branch and
    // drops both, so the Ctrl+Z below must change nothing.
    pressAll({ctrlU, {letter('q')}});
    EXPECT_EQ(marked(), "one twq|xo");
    EXPECT_FALSE(View::commandEnabled(cmdRedo));
    pressAll({ctrlZ});
    EXPECT_EQ(marked(), "one twq|xo");
}

TEST_F(Undo, BackspaceRightAfterTypingIsAStepOfItsOwn) {
    load("|");
    pressAll({{letter('a')}, {letter('b')}, {kb::back}});
    pressAll({ctrlU});
    EXPECT_EQ(marked(), "ab|");
    pressAll({ctrlU});
    EXPECT_EQ(marked(), "|");
}

TEST_F(Undo, TypingBreaksIntoStepsWhereTheCursorMovesOrALineEnds) {
    load("|");
    pressAll({{letter('a')},
              {letter('b')},
              {kb::enter},
              {letter('c')},
              {kb::left},
              {kb::right},
              {letter('d')}});
    EXPECT_EQ(test::textOf(*editor), "ab\r\ncd");
    // The steps were "ab", Enter, "c" and "d". Left and Right bring the cursor back to the same
    // place, yet they end the run, so "c" and "d" are undone separately.
    const char* const steps[] = {"ab\r\nc", "ab\r\n", "ab", ""};
    for (const char* text : steps) {
        pressAll({ctrlU});
        EXPECT_EQ(test::textOf(*editor), text);
    }
    EXPECT_FALSE(View::commandEnabled(cmdUndo));
}

TEST_F(Undo, ModifiedFollowsTheSavedText) {
    load("a|");
    pressAll({{letter('b')}, {kb::enter}});
    editor->modified = false;  // as saving leaves it
    // Clearing the flag alone tells the history nothing; this call marks the point at which undo
    // and redo must clear it again.
    editor->markSaved();
    pressAll({{letter('c')}});
    EXPECT_TRUE(editor->modified);
    pressAll({ctrlU});
    EXPECT_FALSE(editor->modified);
    // Goes back past the saved text "ab\r\n" to "ab". An older text differs from the saved one
    // just as a newer one does.
    pressAll({ctrlU});
    EXPECT_TRUE(editor->modified);
    pressAll({ctrlZ});
    EXPECT_FALSE(editor->modified);
    // Loading a new text forgets every step.
    load("x|");
    EXPECT_FALSE(editor->canUndo());
    EXPECT_FALSE(View::commandEnabled(cmdUndo));
}

// The limit on held bytes comes to 12,000 + 2,000 = 14,000, so a history that copied the whole
// text of 25,000 bytes would fail.
TEST_F(Undo, ReplaceAllIsOneStepThatKeepsOnlyWhatItReplaced) {
    std::string text;
    // 5,000 words of five bytes each, of which every tenth is "Wort ": 500 matches.
    for (int i = 0; i < 5000; ++i) text += i % 10 == 0 ? "Wort " : "Text ";
    test::loadText(*editor, text);
    const ReplaceAllSettings replaceAll("Wort", "Satzteil");
    // Searching again with the replace options set replaces at once, using the strings in the
    // globals, without opening a dialog.
    Event again = Event::command(cmdSearchAgain);
    editor->handleEvent(again);
    EXPECT_EQ(editor->textLength, static_cast<TextPos>(text.size() + 500 * 4));
    // 500 replacements of 4 by 8 bytes: a few bytes each, no copy of the 25,000 bytes.
    EXPECT_LE(editor->undoHistory().heldBytes(), 2u * 500 * (4 + 8) + 500 * 4);
    // A single undo takes back all 500 replacements, and the check below finds no further step.
    pressAll({ctrlU});
    EXPECT_EQ(test::textOf(*editor), text);
    EXPECT_FALSE(editor->canUndo());
    pressAll({ctrlZ});
    EXPECT_EQ(editor->textLength, static_cast<TextPos>(text.size() + 500 * 4));
}

namespace {

// A large text in a growable store, whose memory for a step over the bound and whose answer to
// the question before an unrecordable change the test decides.
class BoundedBuffer : public test::GrowableBuffer {
  public:
    // The requested size is ignored; the test sets the answer for every request.
    bool undoMemoryAvailable(uint64_t) const override { return memoryForUndo; }
    bool confirmWithoutUndo() const override {
        ++questions;
        return answer;
    }
    bool memoryForUndo = true;
    bool answer = true;
    // Mutable because the overridden question is a const method and still has to count its calls.
    mutable int questions = 0;
};

constexpr int32_t megabyte = 1 << 20;

}  // namespace

// The sizes are chosen around the bound: three steps of 6 MB would hold 18 MB, two hold 12 MB.
TEST(UndoMemory, OldestStepsGoFirstAndAStepOverTheBoundIsAskedFor) {
    BoundedBuffer b;
    b.loadGrowing(std::string(20 * megabyte, 'x'));
    // 6 MB each: the third leaves 2 MB of text, so the bound is 16 MB and the first step goes.
    for (int i = 0; i < 3; ++i) {
        b.setMarks(0, 6 * megabyte, false);
        ASSERT_TRUE(b.deleteMarked());
    }
    EXPECT_LE(b.undoHistory().heldBytes(), static_cast<size_t>(16 * megabyte));
    EXPECT_TRUE(b.undo());
    EXPECT_TRUE(b.undo());
    // The first deletion is gone for good, so undo ends at 2 + 6 + 6 = 14 MB instead of the 20 MB
    // loaded.
    EXPECT_FALSE(b.undo());
    EXPECT_EQ(b.textLength, 14 * megabyte);

    // One step taking 11 MB twice out of 30 MB holds 22 MB, over the bound of 19 MB.
    b.loadGrowing(std::string(30 * megabyte, 'x'));
    const auto deleteTwice = [&b] {
        // While this object lives, the deletions join into one step. If the second is refused, the
        // early return still closes the step, with the first deletion in it.
        ChangeStep step(b);
        for (int i = 0; i < 2; ++i) {
            b.setMarks(0, 11 * megabyte, false);
            if (!b.deleteMarked()) return false;
        }
        return true;
    };
    // Kept while memory allows.
    ASSERT_TRUE(deleteTwice());
    EXPECT_TRUE(b.undo());
    EXPECT_EQ(b.textLength, 30 * megabyte);
    EXPECT_EQ(b.questions, 0);
    // Otherwise the user is asked first: No keeps the text as it is.
    b.memoryForUndo = false;
    b.answer = false;
    EXPECT_FALSE(deleteTwice());
    // Only the second deletion was refused: 30 - 11 = 19 MB remain, and the first can still be
    // undone.
    EXPECT_EQ(b.textLength, 19 * megabyte);
    EXPECT_TRUE(b.undo());
    EXPECT_EQ(b.textLength, 30 * megabyte);
    // Yes makes the change for good.
    b.answer = true;
    EXPECT_TRUE(deleteTwice());
    EXPECT_EQ(b.textLength, 8 * megabyte);
    // One question for each of the two calls without memory: the first 11 MB fit within the bound,
    // and only the second deletion asks.
    EXPECT_EQ(b.questions, 2);
    EXPECT_FALSE(b.canUndo());
    EXPECT_FALSE(b.canRedo());
    EXPECT_TRUE(b.modified);
}

namespace {

// An editor whose memory for an unrecordable step is short and whose user answers No.
class ShortOfMemoryEditor : public Editor {
  public:
    using Editor::Editor;
    bool undoMemoryAvailable(uint64_t) const override { return false; }
    bool confirmWithoutUndo() const override {
        ++questions;
        return false;
    }
    mutable int questions = 0;
};

}  // namespace

// A text of 20 MB in one line, in an editor whose memory for an unrecordable step is short.
struct UndoWithoutMemory : test::EditorFixtureOf<ShortOfMemoryEditor> {
    UndoWithoutMemory() : EditorFixtureOf(Rect(0, 0, 80, 23), 24 * megabyte) {}
};

// Ctrl+Y deletes on both sides of the cursor in one change: a line is never half gone, and
// Ctrl+U brings it back whole.
TEST_F(UndoWithoutMemory, DeletingALineIsOneChange) {
    const std::string line = std::string(20 * megabyte, 'x') + "\r\n";
    test::loadText(*editor, line);
    editor->setMarks(10 * megabyte, 10 * megabyte, false);
    press(kb::ctrlY);
    run();
    EXPECT_EQ(editor->textLength, 0);
    press(0x1615);  // Ctrl+U
    run();
    EXPECT_EQ(editor->textLength, static_cast<TextPos>(line.size()));
    EXPECT_EQ(editor->questions, 0);
}

// Random changes of every kind through keys and commands, in a UTF-8 text with characters that
// CP437 lacks; saved now and then, undone and redone in between. Undoing all gives the loaded
// text, redoing all the last one, and `modified` tells at every step whether the text is the
// saved one.
struct UndoModel : test::ClipboardFixtureOf<test::Utf8Editor> {
    struct State {
        std::string text;
        std::vector<ForeignChar> foreign;
        bool operator==(const State&) const = default;
    };
    std::vector<State> states;  // every text a step leads to, the loaded one first
    size_t current = 0;         // the state the editor shows
    size_t saved = 0;           // the state last saved, or outOfReach
    // No index equals this value, so expectState then wants the text modified in every state.
    static constexpr size_t outOfReach = SIZE_MAX;
    // A fixed seed repeats the same actions with the same standard library, so a failing action
    // number can be found again.
    std::mt19937 rng{20261217};

    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
    State state() const {
        return {test::textOf(*editor), editor->foreignIn(0, editor->textLength)};
    }
    void send(Event e) { editor->handleEvent(e); }
    void key(uint16_t code) { send(Event::keyDown(code)); }
    void command(uint16_t command) { send(Event::command(command)); }
    void typeSome() {
        for (int n = pick(1, 4); n > 0; --n) {
            Event e = Event::keyDown(0);
            switch (pick(0, 3)) {
                case 0:
                    e.key.foreign = pick(0, 1) ? U'€' : U'„';
                    break;
                case 1:
                    e = Event::keyDown(0x84);  // ä
                    break;
                default:
                    e = Event::keyDown(letter(pick(0, 1) ? 'a' : ' '));
            }
            send(e);
        }
    }
    void change() {
        switch (pick(0, 13)) {
            case 0:
            case 1:
                typeSome();
                break;
            case 2:
                for (int n = pick(1, 3); n > 0; --n) command(cmdBackSpace);
                break;
            case 3:
                for (int n = pick(1, 3); n > 0; --n) command(cmdDelChar);
                break;
            case 4:
                command(cmdNewLine);
                break;
            case 5:
                command(pick(0, 1) ? cmdCut : cmdCopy);
                break;
            case 6:
                command(cmdPaste);
                break;
            case 7:
                command(pick(0, 1) ? cmdClear : cmdDelWord);
                break;
            case 8:
                command(pick(0, 1) ? cmdDelLine : pick(0, 1) ? cmdDelEnd : cmdDelStart);
                break;
            case 9: {
                const ReplaceAllSettings replaceAll("a", pick(0, 1) ? "" : "xy");
                command(cmdSearchAgain);
                break;
            }
            case 10: {
                ChangeStep step(*editor);
                quoteMarkedLines(*editor, "> ");
                break;
            }
            case 11: {
                // As Alt+T, only with a selection.
                ChangeStep step(*editor);
                if (editor->hasMarked()) reformatParagraphs(*editor, [] { return uint64_t{0}; });
                break;
            }
            default: {
                command(cmdInsMode);  // overwriting
                typeSome();
                command(cmdInsMode);
            }
        }
    }
    // One action: a change, undo, redo or saving, each after a key that ends a run of typing.
    void act() {
        const TextPos a = pick(0, editor->textLength), b = pick(0, editor->textLength);
        editor->setMarks(std::min(a, b), std::max(a, b), pick(0, 1) == 0);
        command(cmdIndentMode);
        command(cmdIndentMode);
        const bool couldRedo = editor->canRedo();
        const size_t stepsBefore = editor->undoHistory().stepCount();
        switch (pick(0, 9)) {
            case 0:
                command(cmdUndo);
                if (current > 0) --current;
                return;
            case 1:
                command(cmdRedo);
                if (current + 1 < states.size()) ++current;
                return;
            case 2:
                editor->modified = false;
                editor->markSaved();
                saved = current;
                return;
            default:
                change();
        }
        const State now = state();
        if (now != states[current] || editor->canRedo() != couldRedo ||
            editor->undoHistory().stepCount() != stepsBefore) {
            states.resize(++current);
            states.push_back(now);
            if (saved >= current) saved = outOfReach;
        }
    }
    void expectState(size_t at) {
        ASSERT_EQ(state(), states[at]) << "at state " << at;
        ASSERT_EQ(editor->modified, at != saved) << "at state " << at;
    }
};

TEST_F(UndoModel, UndoAllGivesTheLoadedTextAndRedoAllTheLastOne) {
    editor->wrapColumn = 20;
    test::loadMarked(*editor, "Ein Text \xFE mit \xFE, und noch ein Satz.\r\n|Eine Zeile.\r\n");
    // Offsets 9 and 15 are the two 0xFE bytes of the text just loaded.
    editor->setForeignChars({{9, U'€'}, {15, U'“'}});
    // Must come before the first act(), which reads states[current].
    states.push_back(state());
    for (int i = 0; i < 400; ++i) {
        ASSERT_NO_FATAL_FAILURE(act()) << "action " << i;
        ASSERT_NO_FATAL_FAILURE(expectState(current)) << "action " << i;
    }
    while (current > 0) {
        command(cmdUndo);
        ASSERT_NO_FATAL_FAILURE(expectState(--current));
    }
    // Steps and states match one to one: the editor runs out of steps exactly at the loaded text.
    EXPECT_FALSE(editor->canUndo());
    while (current + 1 < states.size()) {
        command(cmdRedo);
        ASSERT_NO_FATAL_FAILURE(expectState(++current));
    }
    EXPECT_FALSE(editor->canRedo());
}

}  // namespace pelto
