/*
 * Checks how marked word ranges follow edits to the text, and how long a word counts as still
 * being typed. The marks come in through assign, which sets them for one stretch of positions,
 * while replaced reports an edit as a position, a removed length and an inserted length. Edits
 * build up state inside the object until clearChanged, so the order of calls decides what the
 * later questions answer.
 */
#include "editor/word_marks.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace pelto {
namespace {

using Ranges = std::vector<WordMarks::Range>;

// Text positions here start at 0, so asking from -1 finds the first mark and the pair of iterators
// spans the whole list.
Ranges all(const WordMarks& marks) {
    return Ranges(marks.firstReaching(-1), marks.end());
}

// Marks at 10..15 and 20..25, then one change: what stays, moved along.
TEST(WordMarks, AChangeMovesTheMarksBehindItAndDropsTheOneItTouches) {
    struct Case {
        const char* what;
        TextPos pos;
        int32_t removed, inserted;
        Ranges expected;
    };
    // Touching an end is enough to drop a mark. Deleting 5 at 15 covers 15..20, which meets the
    // end of the first and the start of the second, so both go; deleting 2 at 16 meets neither and
    // only shifts 20..25 to 18..23.
    const Case cases[] = {
        {"typed before both", 2, 0, 1, {{11, 16}, {21, 26}}},
        {"typed right behind the first word", 15, 0, 1, {{21, 26}}},
        {"typed right before the first word", 10, 0, 1, {{21, 26}}},
        {"typed inside the first word", 12, 0, 1, {{21, 26}}},
        {"typed between the words", 17, 0, 2, {{10, 15}, {22, 27}}},
        {"deleted between the words", 16, 2, 0, {{10, 15}, {18, 23}}},
        {"the space between them deleted, joining them", 15, 5, 0, {}},
        {"typed behind both", 30, 0, 1, {{10, 15}, {20, 25}}},
    };
    for (const Case& c : cases) {
        WordMarks marks;
        marks.assign(0, 100, {{10, 15}, {20, 25}});
        marks.replaced(c.pos, c.removed, c.inserted);
        EXPECT_EQ(all(marks), c.expected) << c.what;
        // The count is 1 although assign ran first, so setting marks is no change to the text; an
        // edit that touches no mark still counts.
        EXPECT_EQ(marks.changes(), 1u);
        EXPECT_TRUE(marks.changed());
    }
}

TEST(WordMarks, AnAnswerReplacesTheMarksOfItsLinesOnly) {
    WordMarks marks;
    marks.assign(0, 100, {{10, 15}, {40, 45}, {80, 85}});
    EXPECT_TRUE(marks.assign(30, 60, {{32, 36}, {50, 55}}));
    // Only 40..45 lies within 30..60 and gives way; the list stays in order of position.
    EXPECT_EQ(all(marks), (Ranges{{10, 15}, {32, 36}, {50, 55}, {80, 85}}));
    EXPECT_FALSE(marks.assign(30, 60, {{32, 36}, {50, 55}})) << "the same again changes nothing";
    // The cursor stands in a word at its first letter and right behind its last.
    ASSERT_NE(marks.rangeAt(36), nullptr);
    EXPECT_EQ(*marks.rangeAt(36), (WordMarks::Range{32, 36}));
    EXPECT_EQ(*marks.rangeAt(32), (WordMarks::Range{32, 36}));
    EXPECT_EQ(marks.rangeAt(37), nullptr);
}

TEST(WordMarks, TheChangedSpanCoversEveryChangeSinceItWasCleared) {
    WordMarks marks;
    marks.replaced(50, 0, 3);  // 50..53
    marks.replaced(10, 0, 2);  // 10..12, and the first moves to 52..55
    // The older span is moved before the two are joined, so the end is 55 and not 53.
    EXPECT_EQ(marks.changedFrom(), 10);
    EXPECT_EQ(marks.changedTo(), 55);
    marks.clearChanged();
    EXPECT_FALSE(marks.changed());
}

// The word being typed, watched at 10..15 after a first change there, then one change more: the
// span it is afterwards, or none.
TEST(WordMarks, TheWordBeingTypedLastsWhileLettersAreWrittenInsideIt) {
    struct Case {
        const char* what;
        TextPos pos;
        int32_t removed, inserted;
        bool letters;
        TextPos from, to;  // from > to: none
    };
    const Case cases[] = {
        {"a letter typed at its end", 15, 0, 1, true, 10, 16},
        {"a letter typed at its start", 10, 0, 1, true, 10, 16},
        {"a letter typed inside", 12, 0, 1, true, 10, 16},
        {"a letter overtyped", 12, 1, 1, true, 10, 15},
        {"a letter deleted", 12, 1, 0, true, 10, 14},
        {"every letter deleted", 10, 5, 0, true, 1, 0},
        {"a blank typed inside", 12, 0, 1, false, 1, 0},
        {"a letter typed before it", 9, 0, 1, true, 1, 0},
        {"a letter typed behind it", 16, 0, 1, true, 1, 0},
        {"letters deleted across its end", 14, 2, 0, true, 1, 0},
    };
    for (const Case& c : cases) {
        WordMarks marks;
        // Starts the watch on 10..15, and leaves this change pending for the next one.
        marks.replaced(10, 0, 5, true);
        marks.replaced(c.pos, c.removed, c.inserted, c.letters);
        // Both ends belong to the word: a span of 10 to 16 must answer true at 16 and false at 9
        // and 17.
        for (TextPos p = 0; p < 30; ++p)
            EXPECT_EQ(marks.inWatchedWord(p), c.from <= p && p <= c.to) << c.what << " at " << p;
    }
    // With no change waiting to be checked, letters written anywhere start a word there.
    WordMarks marks;
    marks.replaced(10, 0, 5, true);
    // Without this the letters at 40 would fall outside the word still pending at 10..15 and
    // merely end its watch, as in the cases before and behind it.
    marks.clearChanged();
    marks.replaced(40, 0, 2, true);
    EXPECT_FALSE(marks.inWatchedWord(15));
    EXPECT_TRUE(marks.inWatchedWord(40) && marks.inWatchedWord(42));
    EXPECT_FALSE(marks.inWatchedWord(43));
}

}  // namespace
}  // namespace pelto
