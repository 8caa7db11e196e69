/*
 * Checks a text buffer whose free space, the gap, stands at the cursor inside the store, while
 * text positions count only the bytes of the text. Many tests therefore move the cursor through
 * the text with setMarks and expect the same answers wherever the gap lies. Edits replace the
 * selection and must keep cursor line, column, line count and paint position in step with the
 * text. FixedBuffer has one store size, GrowableBuffer grows in steps and can be made to refuse,
 * and both record screen updates and shortages. Tests that install their own editorQuery put the
 * old one back.
 */
#include "editor/text_buffer.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "editor/editor_query.hpp"
#include "editor/word_letters.hpp"
#include "framework/commands.hpp"
#include "platform/cp437.hpp"
#include "text_buffer_fakes.hpp"

namespace pelto {
namespace {

using test::FixedBuffer;
using test::GrowableBuffer;

using Step = std::function<TextPos(const TextBuffer&, TextPos)>;

// One call of a navigation step: step gets the loaded buffer and pos, and must return expected.
// Both are text positions, so they don't depend on where the gap is.
struct StepCase {
    const char* name;
    std::string text;
    Step step;
    TextPos pos;
    TextPos expected;
};

// Wraps a member function that takes only a position. moveBy and toColumn below bind their extra
// argument instead, so that one table can hold every kind of step.
Step byName(TextPos (TextBuffer::*f)(TextPos) const) {
    return [f](const TextBuffer& b, TextPos p) { return (b.*f)(p); };
}
Step moveBy(int32_t count) {
    return [count](const TextBuffer& b, TextPos p) { return b.moveLines(p, count); };
}
Step toColumn(int16_t column) {
    return [column](const TextBuffer& b, TextPos p) { return b.posAtColumn(p, column); };
}

// Every navigation step gives the same answer wherever the gap stands.
TEST(TextBuffer, NavigationStepsAreIndependentOfTheGap) {
    // byName fixes the member function once, so the rows of the table stay short.
    const auto charAfter = byName(&TextBuffer::charAfter);
    const auto charBefore = byName(&TextBuffer::charBefore);
    const auto startOfLine = byName(&TextBuffer::startOfLine);
    const auto endOfLine = byName(&TextBuffer::endOfLine);
    const auto lineAfter = byName(&TextBuffer::lineAfter);
    const auto lineBefore = byName(&TextBuffer::lineBefore);
    const auto wordAfter = byName(&TextBuffer::wordAfter);
    const auto wordBefore = byName(&TextBuffer::wordBefore);
    // The literal is split after \xE1 because a hex escape takes every hex digit that follows, and
    // the "e" would become part of it. The positions: ü and ß are at 2 and 3, "Welt" starts at 7,
    // and "a1b" takes 12 to 14. The digit parts "a" from "b", so the word after 12 starts at 14.
    const std::string words(
        std::string("Gr\x81\xE1"
                    "e, Welt a1b"));
    // A CR ends a line and a LF directly behind it belongs to the same break; a lone LF ends
    // nothing, so "a\nb" is one line. In "abcdef\r\nab\r\nabcdef" the lines start at 0, 8 and 12.
    // Two lines down from column 4 is 12 + 4 = 16, while one line down stops at the end of "ab", 8
    // + 2 = 10. Moving beyond the first or last line ends at the start or end of the text, not in
    // the same column.
    const StepCase cases[] = {
        {"empty: charAfter", "", charAfter, 0, 0},
        {"empty: charBefore", "", charBefore, 0, 0},
        {"empty: startOfLine", "", startOfLine, 0, 0},
        {"empty: endOfLine", "", endOfLine, 0, 0},
        {"empty: lineAfter", "", lineAfter, 0, 0},
        {"empty: lineBefore", "", lineBefore, 0, 0},
        {"empty: wordAfter", "", wordAfter, 0, 0},
        {"empty: wordBefore", "", wordBefore, 0, 0},
        {"empty: moveLines", "", moveBy(3), 0, 0},
        {"CR LF is one step forward", "ab\r\ncd", charAfter, 2, 4},
        {"CR LF is one step back", "ab\r\ncd", charBefore, 4, 2},
        {"LF alone is one step", "ab\r\ncd", charAfter, 3, 4},
        {"line after CR LF", "ab\r\ncd", lineAfter, 0, 4},
        {"line before", "ab\r\ncd", lineBefore, 4, 0},
        {"line before from inside a line", "ab\r\ncd", lineBefore, 5, 4},
        {"start behind CR LF", "ab\r\ncd", startOfLine, 5, 4},
        {"end at CR", "ab\r\ncd", endOfLine, 1, 2},
        {"end of last line", "ab\r\ncd", endOfLine, 4, 6},
        {"end at the end", "ab\r\ncd", endOfLine, 6, 6},
        {"lineAfter on last line", "ab\r\ncd", lineAfter, 5, 6},
        {"lone LF starts no line", "a\nb", startOfLine, 2, 0},
        {"lone LF ends no line", "a\nb", endOfLine, 0, 3},
        {"lone CR ends a line", "a\rb", endOfLine, 0, 1},
        {"lone CR starts a line", "a\rb", startOfLine, 2, 2},
        {"line after lone CR", "a\rb", lineAfter, 0, 2},
        {"leading LF: start at 0 stays", "\nab", startOfLine, 0, 0},
        {"leading LF: first line starts at 1", "\nab", startOfLine, 2, 1},
        {"word after umlaut word", words, wordAfter, 0, 7},
        {"word before", words, wordBefore, 11, 7},
        {"word before from inside", words, wordBefore, 3, 0},
        {"digits are no letters", words, wordAfter, 12, 14},
        {"words over CR LF", "ab\r\n\r\ncd", wordAfter, 0, 6},
        {"down keeps the column", "abcdef\r\nab\r\nabcdef", moveBy(2), 4, 16},
        {"down to a short line", "abcdef\r\nab\r\nabcdef", moveBy(1), 4, 10},
        {"up keeps the column", "abcdef\r\nab\r\nabcdef", moveBy(-2), 16, 4},
        {"up on the first line", "abcdef\r\nab\r\nabcdef", moveBy(-1), 4, 0},
        {"down past the last line", "abcdef\r\nab\r\nabcdef", moveBy(5), 4, 18},
        {"zero lines", "abcdef\r\nab\r\nabcdef", moveBy(0), 4, 4},
        {"tab is one column", "\tab\r\nx", toColumn(2), 0, 2},
        {"column stops at CR", "\tab\r\nx", toColumn(10), 0, 3},
        {"column stops at the end", "\tab\r\nx", toColumn(3), 5, 6},
    };
    for (const auto& c : cases) {
        FixedBuffer b(64);
        b.load(c.text);
        for (TextPos gap = 0; gap <= b.textLength; ++gap) {
            // An empty selection moves the cursor, and the gap with it. The loop includes
            // textLength, so the gap also stands behind the last byte.
            b.setMarks(gap, gap, true);
            EXPECT_EQ(c.step(b, c.pos), c.expected) << c.name << ", gap at " << gap;
        }
    }
}

// lineCount is one more than the number of CRs, so an empty text has one line although countLines
// finds no break. Reading behind the text gives a space, and the whole store is gap.
TEST(TextBuffer, EmptyTextHasOneLineAndReadsSpaces) {
    FixedBuffer b(16);
    EXPECT_TRUE(b.valid);
    EXPECT_EQ(b.lineCount, 1);
    EXPECT_EQ(b.charAt(0), ' ');
    EXPECT_EQ(b.countLines(0, 10), 0);
    EXPECT_EQ(b.gapSize, 16);
}

// The gap is filled with the byte searched for: a hit there would be reported.
TEST(TextBuffer, FindCharCrossesTheGapAndNeverReportsIt) {
    // from greater than to searches backwards. Both ends are included: {2, 2} finds the CR at 2,
    // while {6, 7} lies behind the last one at 5 and gives -1.
    struct Case {
        TextPos from, to, expected;
    } const cases[] = {
        {7, 0, 5}, {4, 0, 2}, {0, 7, 2}, {3, 7, 5}, {6, 7, -1}, {1, 1, -1}, {2, 2, 2}, {0, 1, -1},
    };
    for (const auto& c : cases) {
        for (TextPos gap = 0; gap <= 8; ++gap) {
            FixedBuffer b(32);
            b.load("ab\rcd\ref");
            b.setMarks(gap, gap, true);
            // The gap begins at the store index equal to the cursor, so this overwrites free bytes
            // only and leaves the text alone.
            for (int32_t i = 0; i < b.gapSize; ++i) b.writeStoreByte(b.cursor + i, '\r');
            EXPECT_EQ(b.findChar('\r', c.from, c.to), c.expected)
                << c.from << ".." << c.to << ", gap at " << gap;
        }
    }
}

// Each of the 300 pieces has exactly one CR, and the LFs inside the short ones must not count. 100
// pieces of 6 bytes and 200 of 4 make 1,400 bytes, so the gap is tried at both ends, next to the
// start and in the middle. The second argument of countLines is a length; zero or less counts
// nothing.
TEST(TextBuffer, CountsLinesByCarriageReturnsAcrossTheGap) {
    std::string text;
    for (int i = 0; i < 300; ++i) text += i % 3 == 0 ? "line\r\n" : "a\nb\r";
    FixedBuffer b(4096);
    b.load(text);
    EXPECT_EQ(b.lineCount, 301);
    for (TextPos gap : {0, 1, 700, 1400}) {
        b.setMarks(gap, gap, true);
        EXPECT_EQ(b.countLines(0, b.textLength), 300);
        EXPECT_EQ(b.countLines(5, 1300), std::count(text.begin() + 5, text.begin() + 1305, '\r'));
        EXPECT_EQ(b.cursorLine, std::count(text.begin(), text.begin() + gap, '\r'));
        EXPECT_EQ(b.countLines(10, 0), 0);
        EXPECT_EQ(b.countLines(10, -5), 0);
    }
}

// Each case edits "ab\r\ncd\r\ngh". The third removes positions 1 to 6, which takes the second CR
// but leaves its LF. The result "aX\r\nY\ngh" has one CR and so two lines, and the cursor at 5 is
// in column 1 of the line that starts at 4. A tab counts as one column, as the last case shows.
TEST(TextBuffer, ReplacingKeepsCursorLineColumnAndCount) {
    struct Case {
        const char* name;
        TextPos start, end;
        bool cursorAtStart;
        std::string inserted;
        bool markInserted;
        std::string text;
        TextPos markStart, markEnd;
        int32_t cursorLine, cursorCol, lineCount;
    } const cases[] = {
        {"delete CR LF, cursor at end", 2, 6, false, "", false, "ab\r\ngh", 2, 2, 0, 2, 2},
        {"delete CR LF, cursor at start", 2, 6, true, "", false, "ab\r\ngh", 2, 2, 0, 2, 2},
        {"replace by a line break", 1, 7, false, "X\r\nY", false, "aX\r\nY\ngh", 5, 5, 1, 1, 2},
        {"insert, keep it marked", 8, 8, true, "\r\n", true, "ab\r\ncd\r\n\r\ngh", 8, 10, 3, 0, 4},
        {"insert tab", 9, 9, true, "\t", false, "ab\r\ncd\r\ng\th", 10, 10, 2, 2, 3},
    };
    for (const auto& c : cases) {
        FixedBuffer b(64);
        b.load("ab\r\ncd\r\ngh");
        b.setMarks(c.start, c.end, c.cursorAtStart);
        ASSERT_TRUE(b.replaceMarked(c.inserted.data(), c.inserted.size(), c.markInserted));
        EXPECT_EQ(b.text(), c.text) << c.name;
        EXPECT_EQ(b.markStart, c.markStart) << c.name;
        EXPECT_EQ(b.markEnd, c.markEnd) << c.name;
        EXPECT_EQ(b.cursor, c.markEnd) << c.name;
        EXPECT_EQ(b.cursorLine, c.cursorLine) << c.name;
        EXPECT_EQ(b.cursorCol, c.cursorCol) << c.name;
        EXPECT_EQ(b.lineCount, c.lineCount) << c.name;
        // paintLine and paintPos must describe the same line, the one with the cursor, also when
        // the edit added or removed breaks before it.
        EXPECT_EQ(b.paintLine, b.cursorLine) << c.name;
        EXPECT_EQ(b.paintPos, b.startOfLine(b.cursor)) << c.name;
        EXPECT_TRUE(b.modified) << c.name;
        // Each byte of the store is either text or gap, after every edit.
        EXPECT_EQ(b.storeSize, b.textLength + b.gapSize) << c.name;
    }
}

// Sizes go in steps of 4,096: one byte takes one step, and 10,001 bytes take three, 12,288. The
// deletion leaves 100 bytes in front and 5 behind, but the store shrinks to one step only with the
// next setMarks.
TEST(TextBuffer, StoreGrowsFromNothingAndShrinksOnTheNextMove) {
    GrowableBuffer b;
    EXPECT_TRUE(b.valid);
    EXPECT_EQ(b.storeSize, 0);
    ASSERT_TRUE(b.insertText("x", 1, false));
    EXPECT_EQ(b.storeSize, 4096);

    const std::string block(10000, 'y');
    ASSERT_TRUE(b.insertText(block.data(), block.size(), false));
    EXPECT_EQ(b.storeSize, 12288);
    b.setMarks(0, 0, true);
    ASSERT_TRUE(b.insertText("\r\n", 2, false));

    b.setMarks(100, b.textLength - 5, false);
    ASSERT_TRUE(b.deleteMarked());
    EXPECT_EQ(b.storeSize, 12288) << "nothing is given back before the cursor moves";
    b.setMarks(10, 10, true);
    EXPECT_EQ(b.storeSize, 4096);
    EXPECT_EQ(b.text(), "\r\nx" + std::string(102, 'y'));
    EXPECT_EQ(b.cursorLine, 1);
    EXPECT_EQ(b.lineCount, 2);
}

// The test sets 0xFFFF before the edit, so that a query left over from earlier can't pass for a
// new one.
uint16_t lastQuery = 0xFFFF;
uint16_t recordQuery(uint16_t code, void*) {
    lastQuery = code;
    return cmdCancel;
}

// The fixed store of a plain buffer is the real shortage; the hook hears of it.
TEST(TextBuffer, OutOfMemoryChangesNothingButTheSelection) {
    // A plain TextBuffer is needed here: RecordingBuffer overrides reportOutOfMemory with a
    // counter, and the query would never reach the hook. The text has 6 bytes; replacing 2 of them
    // by 5 needs 9, one more than the store holds.
    TextBuffer b(8);
    b.initStore();
    test::loadText(b, "ab\r\ncd");
    b.setMarks(2, 4, false);
    const EditorQuery saved = editorQuery;
    editorQuery = recordQuery;
    lastQuery = 0xFFFF;
    EXPECT_FALSE(b.insertText("VWXYZ", 5, false));
    editorQuery = saved;

    EXPECT_EQ(lastQuery, qryOutOfMemory);
    EXPECT_EQ(test::textOf(b), "ab\r\ncd");
    // The cursor stays at the end of the old selection, and the marks collapse at its start. If
    // the selection survived, the "Q" typed next would replace the line break.
    EXPECT_EQ(b.cursor, 4);
    EXPECT_EQ(b.markStart, 2);
    EXPECT_EQ(b.markEnd, 2);
    EXPECT_EQ(b.cursorLine, 1);
    EXPECT_EQ(b.lineCount, 2);
    EXPECT_FALSE(b.modified);

    // Typing goes on at the cursor; only the typed text ends up marked.
    ASSERT_TRUE(b.insertText("Q", 1, true));
    EXPECT_EQ(test::textOf(b), "ab\r\nQcd");
    EXPECT_EQ(b.markStart, 4);
    EXPECT_EQ(b.markEnd, 5);
}

TEST(TextBuffer, FailedGrowthOfAGrowableStoreKeepsTheText) {
    GrowableBuffer b;
    const std::string text(5000, 'a');
    b.loadGrowing(text);
    b.setMarks(100, 200, true);
    // The new text would have 5,100 bytes, which the 8,192 of the store could hold. GrowableBuffer
    // still refuses any size above memoryLimit, so the edit fails before a byte has changed, and
    // the cursor stays at 100 with nothing selected.
    b.memoryLimit = b.textLength;
    const std::string big(200, 'b');
    EXPECT_FALSE(b.insertText(big.data(), big.size(), false));
    EXPECT_EQ(b.outOfMemoryReports, 1);
    EXPECT_EQ(b.text(), text);
    EXPECT_EQ(b.storeSize, 8192);
    EXPECT_EQ(b.cursor, 100);
    EXPECT_FALSE(b.hasMarked());
}

TEST(TextBuffer, StoreBytesAreReachableInPlace) {
    FixedBuffer b(16);
    b.load("abc\r\n");
    b.setMarks(2, 2, true);
    // Store indexes run through the gap too, so the loop goes to storeSize and not to textLength.
    // A byte in the gap that happens to match is changed as well, which the text doesn't show.
    for (int32_t i = 0; i < b.storeSize; ++i)
        if (b.readStoreByte(i) == 'b') b.writeStoreByte(i, 0x84);
    EXPECT_EQ(b.text(),
              "a\x84"
              "c\r\n");
}

// The span excludes its end, and the gap stands at 3. A span that touches the gap on one side only
// has an empty piece on the other, -5 to 99 is cut to the text, and a reversed span gives two
// empty pieces.
TEST(TextBuffer, PiecesOfASpanAreItsBytesOnEachSideOfTheGap) {
    struct Case {
        TextPos from, to;
        const char* before;
        const char* after;
    } const cases[] = {
        {0, 6, "abc", "def"}, {1, 3, "bc", ""},       {3, 5, "", "de"},
        {2, 4, "c", "d"},     {-5, 99, "abc", "def"}, {4, 2, "", ""},
    };
    for (const auto& c : cases) {
        FixedBuffer b(16);
        b.load("abcdef");
        b.setMarks(3, 3, true);
        const auto pieces = b.piecesOf(c.from, c.to);
        const auto text = [](std::span<const uint8_t> piece) {
            return std::string(piece.begin(), piece.end());
        };
        EXPECT_EQ(text(pieces.beforeGap), c.before) << c.from << ".." << c.to;
        EXPECT_EQ(text(pieces.afterGap), c.after) << c.from << ".." << c.to;
    }
}

TEST(TextBuffer, LoadingResetsEveryPosition) {
    FixedBuffer b(64);
    b.load("x");
    // The edit and the scroll position give the second load something to reset; on a fresh buffer
    // the zeros below would prove nothing.
    b.insertText("yz", 2, false);
    b.scrollLine = 3;
    b.load(
        "\x01"
        "From: a\r\n\r\nText\r\n");
    EXPECT_EQ(b.lineCount, 4);
    EXPECT_EQ(b.cursor, 0);
    EXPECT_EQ(b.scrollLine, 0);
    EXPECT_EQ(b.maxColumns, 32768);  // every 16-bit column
    EXPECT_FALSE(b.modified);
    EXPECT_EQ(b.charAt(0), 0x01);
}

// The deletion keeps 30 bytes, five lines and the empty one behind them. With a height of 5 the
// last page starts at 6 - 5 = 1, so a scrollLine of 15 has to come down to 1.
TEST(TextBuffer, ScrollLineStaysOnTheLastPage) {
    FixedBuffer b(256);
    std::string text;
    for (int i = 0; i < 20; ++i) text += "line\r\n";
    b.load(text);
    b.height = 5;
    b.scrollLine = 15;
    b.setMarks(30, b.textLength, true);
    ASSERT_TRUE(b.deleteMarked());
    EXPECT_EQ(b.lineCount, 6);
    EXPECT_EQ(b.scrollLine, 1);
}

// The flag makes isClipboard answer true. The insertion itself works as usual and leaves the new
// text marked; only modified stays false.
TEST(TextBuffer, ClipboardTextIsNeverModified) {
    FixedBuffer b(16);
    b.clipboard = true;
    ASSERT_TRUE(b.insertText("abc", 3, true));
    EXPECT_FALSE(b.modified);
    EXPECT_EQ(b.markStart, 0);
    EXPECT_EQ(b.markEnd, 3);
}

// Selections set by writing the fields may leave the cursor elsewhere; the selected text is
// still what goes.
TEST(TextBuffer, DeletesTheSelectionWhereverTheCursorStands) {
    // Setting the fields directly leaves the cursor and the gap at 7, away from the selection.
    // Deleting 1 to 3 takes "b" and the CR; the LF left behind is alone and starts no line, so one
    // line remains.
    FixedBuffer b(32);
    b.load("ab\r\ncdef");
    b.setMarks(7, 7, true);
    b.markStart = 1;
    b.markEnd = 3;
    ASSERT_TRUE(b.deleteMarked());
    EXPECT_EQ(b.text(), "a\ncdef");
    EXPECT_EQ(b.cursor, 1);
    EXPECT_EQ(b.cursorLine, 0);
    EXPECT_EQ(b.lineCount, 1);
}

// Columns are held at 32,767, the largest signed 16-bit value, instead of turning negative. Text
// positions go on to 40,000, so behind that column cursorCol no longer tells where the cursor is.
TEST(TextBuffer, VeryLongLineHoldsTheLastColumn) {
    GrowableBuffer b;
    b.loadGrowing(std::string(40000, 'a'));
    b.setMarks(40000, 40000, true);
    EXPECT_EQ(b.cursorCol, 32767);
    EXPECT_EQ(b.posAtColumn(0, 32767), 32767);
}

TEST(TextBuffer, UpdatesAreRequestedByKindAndBatchedWhileLocked) {
    struct Case {
        const char* name;
        std::function<void(TextBuffer&)> action;
        std::vector<uint8_t> applied;
    } const cases[] = {
        {"move without selection", [](TextBuffer& b) { b.setMarks(3, 3, true); }, {updCursor}},
        {"new selection", [](TextBuffer& b) { b.setMarks(1, 3, true); }, {updView}},
        {"type within a line", [](TextBuffer& b) { b.insertText("x", 1, false); }, {updLine}},
        {"break a line", [](TextBuffer& b) { b.insertText("\r\n", 2, false); }, {updView}},
        {"locked",
         [](TextBuffer& b) {
             // Locks nest: the first unlock leaves the depth at 1, so the "y" still joins the
             // pending update, and the second applies everything at once. The third comes at depth
             // 0 and must neither apply anything nor take the depth below zero.
             b.lockUpdates();
             b.lockUpdates();
             b.setMarks(3, 3, true);
             b.insertText("x", 1, false);
             b.unlockUpdates();
             b.insertText("y", 1, false);
             b.unlockUpdates();
             b.unlockUpdates();
         },
         {updCursor | updLine}},
    };
    for (const auto& c : cases) {
        FixedBuffer b(32);
        b.load("ab\r\ncd");
        // Loading may have recorded updates of its own; only those of the action are compared.
        b.applied.clear();
        c.action(b);
        EXPECT_EQ(b.applied, c.applied) << c.name;
        EXPECT_EQ(b.pendingUpdate, 0) << c.name;
        EXPECT_EQ(b.lockDepth, 0) << c.name;
    }
}

// The counter is an int because a uint8_t would wrap to 0 and never reach 256. Letters are
// collected by rising byte value, so the German ones stand in CP437 order: ü is 0x81, ß with 0xE1
// comes last.
TEST(TextBuffer, WordLettersAreAsciiLettersAndTheGermanOnes) {
    std::string letters;
    for (int ch = 0; ch < 256; ++ch)
        if (isWordLetter(static_cast<uint8_t>(ch))) letters += static_cast<char>(ch);
    EXPECT_EQ(letters,
              "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz" + std::string("üäÄöÖÜß"_cp));
}

// Holds only as long as each test that installs a hook puts the old one back.
TEST(TextBuffer, UninstalledQueryAnswersCancel) {
    EXPECT_EQ(editorQuery(qryOutOfMemory, nullptr), cmdCancel);
}

}  // namespace
}  // namespace pelto
