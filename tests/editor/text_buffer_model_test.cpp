// Long random edit sequences against a plain string that holds the same text.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "editor/text_buffer.hpp"
#include "editor/word_letters.hpp"
#include "text_buffer_fakes.hpp"

namespace pelto {
namespace {

// The text with the obvious byte-by-byte reading of every line and step rule.
struct Model {
    std::string text;
    // Kept at 0 <= markStart <= markEnd <= size(). The cursor stands at one of the marks, except
    // after a refused insertion, which collapses the marks and leaves the cursor where it was.
    TextPos markStart = 0, markEnd = 0, cursor = 0;

    TextPos size() const { return static_cast<TextPos>(text.size()); }
    // Outside the text a blank is read, so callers may look beyond either end without finding a
    // letter or a CR.
    uint8_t at(TextPos p) const {
        return p >= 0 && p < size() ? static_cast<uint8_t>(text[p]) : ' ';
    }
    int32_t crsBefore(TextPos p) const {
        return static_cast<int32_t>(
            std::count(text.begin(), text.begin() + std::clamp(p, 0, size()), '\r'));
    }
    TextPos startOfLine(TextPos p) const {
        if (p <= 0) return p;
        // The search starts one byte before p, so a p right behind a line break keeps its own
        // line. In "ab\r\ncd" position 5 walks back to the CR at 2 and steps over CR and LF to 4.
        // Position 3, between CR and LF, gives 4 as well, a start that lies beyond p.
        TextPos q = std::min(p - 1, size() - 1);
        while (q > 0 && at(q) != '\r') --q;
        // An empty text with p = 1 arrives here with q = -1.
        q = std::max(q, 0);
        if (at(q) == '\r') ++q;
        if (at(q) == '\n') ++q;
        return q;
    }
    TextPos endOfLine(TextPos p) const {
        if (p >= size()) return p;
        for (TextPos q = std::max(p, 0); q < size(); ++q)
            if (at(q) == '\r') return q;
        return size();
    }
    TextPos charAfter(TextPos p) const {
        if (p >= size()) return p;
        return p + 1 < size() && at(p) == '\r' && at(p + 1) == '\n' ? p + 2 : p + 1;
    }
    TextPos charBefore(TextPos p) const {
        if (p <= 0) return p;
        return p >= 2 && at(p - 2) == '\r' && at(p - 1) == '\n' ? p - 2 : p - 1;
    }
    // Both ends belong to the range, and from > to searches backwards. Without a hit the answer is
    // -1.
    TextPos findChar(uint8_t ch, TextPos from, TextPos to) const {
        if (from == to) return at(from) == ch ? from : -1;
        const int step = from < to ? 1 : -1;
        for (TextPos p = from; p != to + step; p += step)
            if (p >= 0 && p < size() && at(p) == ch) return p;
        return -1;
    }
    TextPos lineAfter(TextPos p) const { return charAfter(endOfLine(p)); }
    // From inside a line charBefore stays on that line, so the result is the line's own start;
    // only from a line start does it reach the line above.
    TextPos lineBefore(TextPos p) const { return startOfLine(charBefore(p)); }
    TextPos wordAfter(TextPos p) const {
        while (p < size() && isWordLetter(at(p))) p = charAfter(p);
        while (p < size() && !isWordLetter(at(p))) p = charAfter(p);
        return p;
    }
    TextPos wordBefore(TextPos p) const {
        while (p > 0 && !isWordLetter(at(charBefore(p)))) p = charBefore(p);
        while (p > 0 && isWordLetter(at(charBefore(p)))) p = charBefore(p);
        return p;
    }
    int32_t columnOf(TextPos lineStart, TextPos p) const {
        // A line start beyond p, as between CR and LF, counts as column 0; columns are capped at
        // 32767.
        return lineStart < p ? std::min(p - lineStart, 32767) : 0;
    }
    TextPos posAtColumn(TextPos p, int32_t column) const {
        for (int32_t steps = 0; steps < column && p < size() && at(p) != '\r'; ++steps) ++p;
        return p;
    }
    TextPos moveLines(TextPos p0, int32_t count) const {
        const int32_t col = columnOf(startOfLine(p0), p0);
        TextPos p = startOfLine(p0);
        bool moved = count == 0 && p != p0;
        for (int32_t i = 0; i < std::abs(count); ++i) {
            const TextPos before = p;
            p = count < 0 ? lineBefore(p) : lineAfter(p);
            // Keeps only the outcome of the last step. Moving up from offset 4 of the first line
            // stays at 0, and the column is then not applied, so the result is 0 and not 4.
            moved = p != before;
        }
        return moved ? posAtColumn(p, col) : p;
    }

    void setMarks(TextPos s, TextPos e, bool atStart) {
        // The end is clamped first because it bounds the start: marks 5..3 collapse to 3..3.
        markEnd = std::clamp(e, 0, size());
        markStart = std::clamp(s, 0, markEnd);
        cursor = atStart ? markStart : markEnd;
    }
    // False when the text would not fit into `capacity`.
    bool replace(const std::string& ins, bool markInserted, int64_t capacity) {
        const TextPos selLen = markEnd - markStart;
        if (selLen == 0 && ins.empty()) return true;
        const int64_t newLen = int64_t{size()} - selLen + static_cast<int64_t>(ins.size());
        // Only growth can be refused; a replacement no longer than the selection goes through even
        // when the limit equals the present size.
        if (newLen > size() && newLen > capacity) {
            markEnd = markStart;
            return false;
        }
        // Without a selection the text goes in at the cursor, not at the marks, which may differ
        // after a refused insertion.
        TextPos at = cursor;
        if (selLen > 0) {
            text.erase(markStart, selLen);
            at = markStart;
        }
        text.insert(at, ins);
        cursor = at + static_cast<TextPos>(ins.size());
        markStart = markInserted ? at : cursor;
        markEnd = cursor;
        return true;
    }
};

// Applies each random action to the buffer and to the model, then compares them. growable must be
// true only for a GrowableBuffer, since memoryLimit() casts on the strength of it.
class ModelRun {
  public:
    ModelRun(test::RecordingBuffer& buffer, bool growable, unsigned seed)
        : b(buffer), growable(growable), rng(seed) {}

    void run(int steps) {
        for (step = 0; step < steps; ++step) {
            // Shares out of 100: 35 insert, 10 erase, 20 select, 25 navigate, 5 failed growth, 5
            // scroll.
            const int what = pick(0, 99);
            if (what < 35)
                insert();
            else if (what < 45)
                erase();
            else if (what < 65)
                select();
            else if (what < 90)
                navigate();
            else if (what < 95)
                failGrowth();
            else
                scroll();
            check();
            // After a mismatch the two sides may drift apart, so later steps would only add noise.
            if (::testing::Test::HasFailure()) return;
        }
    }

  private:
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
    // One position beyond either end is included, so clamping and out-of-range steps are covered.
    TextPos anyPos() { return pick(-1, m.size() + 1); }
    int64_t capacity() const {
        return growable ? (memoryLimit() > 0 ? memoryLimit() : INT32_MAX) : b.storeSize;
    }
    int32_t memoryLimit() const {
        return growable ? static_cast<test::GrowableBuffer&>(b).memoryLimit : 0;
    }

    std::string randomText() {
        // Lone CR and LF stand beside the pair, and a CR piece followed by an LF piece forms a
        // pair too. \x84 and \xE1 are the CP437 letters ä and ß.
        static const char* const pieces[] = {"a",  "b",  "Z",  "\x84", "\xE1", " ", ",",   "1",
                                             "\t", "\r", "\n", "\r\n", "\r\n", ">", "\x01"};
        std::string s;
        // Now and then a long piece, so the store crosses several 4,096-byte steps.
        const int n = pick(0, 30) == 0 ? pick(500, 6000) : pick(0, 12);
        for (int i = 0; i < n; ++i) s += pieces[pick(0, std::size(pieces) - 1)];
        return s;
    }

    void insert() {
        const std::string s = randomText();
        const bool markInserted = pick(0, 3) == 0;
        const bool expected = m.replace(s, markInserted, capacity());
        EXPECT_EQ(b.replaceMarked(s.data(), static_cast<int32_t>(s.size()), markInserted), expected)
            << where();
    }

    void erase() {
        m.replace("", false, capacity());
        EXPECT_TRUE(b.deleteMarked()) << where();
    }

    void select() {
        TextPos s = anyPos(), e = anyPos();
        if (s > e) std::swap(s, e);
        // Large selections, so deletions shrink the store.
        if (pick(0, 9) == 0) s = pick(0, 5), e = m.size() - pick(0, 5);
        if (pick(0, 2) == 0) e = s;
        moveTo(s, e, pick(0, 1) == 0);
    }

    // A cursor move gives surplus store back.
    void moveTo(TextPos s, TextPos e, bool atStart) {
        const TextPos before = b.cursor;
        m.setMarks(s, e, atStart);
        b.setMarks(s, e, atStart);
        if (growable && b.cursor != before) {
            // Rounds the length up to whole 4,096-byte steps, with one step as the minimum: 5000
            // gives 8192, 0 gives 4096.
            EXPECT_EQ(b.storeSize, std::max((b.textLength + 4095) / 4096 * 4096, 4096)) << where();
        }
    }

    void navigate() {
        const TextPos p = anyPos();
        const int count = pick(-3, 3);
        const auto column = static_cast<int16_t>(pick(0, 20));
        // The order must match the array below, since results are paired by index and the failure
        // message shows that index.
        const TextPos expected[] = {m.startOfLine(p),        m.endOfLine(p),  m.charAfter(p),
                                    m.charBefore(p),         m.lineAfter(p),  m.lineBefore(p),
                                    m.wordAfter(p),          m.wordBefore(p), m.moveLines(p, count),
                                    m.posAtColumn(p, column)};
        const TextPos actual[] = {b.startOfLine(p),        b.endOfLine(p),  b.charAfter(p),
                                  b.charBefore(p),         b.lineAfter(p),  b.lineBefore(p),
                                  b.wordAfter(p),          b.wordBefore(p), b.moveLines(p, count),
                                  b.posAtColumn(p, column)};
        for (size_t i = 0; i < std::size(expected); ++i)
            EXPECT_EQ(actual[i], expected[i]) << "step function " << i << " at " << p << where();
        const TextPos q = anyPos();
        for (uint8_t ch : {'\r', 'a'})
            EXPECT_EQ(b.findChar(ch, p, q), m.findChar(ch, p, q)) << p << ".." << q << where();
        const TextPos target = expected[pick(0, std::size(expected) - 1)];
        moveTo(target, target, true);
    }

    // The next growth fails; everything but the selection stays.
    void failGrowth() {
        if (!growable) return;
        auto& g = static_cast<test::GrowableBuffer&>(b);
        // At least 1, because 0 would mean no limit. The model refuses growth beyond the limit
        // even when the store still has a gap to fill. A selection of 100 bytes or more makes room
        // for the 100 new ones, so the insertion may also succeed.
        g.memoryLimit = std::max(b.textLength, 1);
        const int reports = b.outOfMemoryReports;
        const std::string big(100, 'x');
        const bool expected = m.replace(big, false, capacity());
        EXPECT_EQ(b.insertText(big.data(), 100, false), expected) << where();
        EXPECT_EQ(b.outOfMemoryReports, reports + (expected ? 0 : 1)) << where();
        g.memoryLimit = 0;
    }

    // The model has no scroll position; a random valid one is set here, and later edits that
    // remove lines have to keep it within the range check() demands.
    void scroll() { b.scrollLine = pick(0, b.lineCount - 1); }

    void check() {
        // Fatal, because positions mean nothing once the texts differ.
        ASSERT_EQ(b.text(), m.text) << where();
        EXPECT_EQ(b.markStart, m.markStart) << where();
        EXPECT_EQ(b.markEnd, m.markEnd) << where();
        EXPECT_EQ(b.cursor, m.cursor) << where();
        EXPECT_EQ(b.storeSize, b.textLength + b.gapSize) << where();
        EXPECT_TRUE(b.cursor == b.markStart || b.cursor == b.markEnd || !b.hasMarked()) << where();
        EXPECT_EQ(b.lineCount, m.crsBefore(m.size()) + 1) << where();
        EXPECT_EQ(b.cursorLine, m.crsBefore(m.cursor)) << where();
        EXPECT_EQ(b.cursorCol, m.columnOf(m.startOfLine(m.cursor), m.cursor)) << where();
        EXPECT_EQ(b.paintPos, m.startOfLine(m.cursor)) << where();
        EXPECT_EQ(b.paintLine, m.crsBefore(b.paintPos)) << where();
        EXPECT_GE(b.scrollLine, 0) << where();
        EXPECT_LT(b.scrollLine, b.lineCount) << where();
        if (growable) {
            // Holds for the unused store too, whose size is 0.
            EXPECT_EQ(b.storeSize % 4096, 0) << where();
            EXPECT_GE(b.storeSize, b.textLength) << where();
        }
    }

    std::string where() const { return " (step " + std::to_string(step) + ")"; }

    test::RecordingBuffer& b;
    bool growable;
    std::mt19937 rng;
    Model m;
    int step = 0;
};

TEST(TextBufferModel, RandomEditsOfAGrowableStoreMatchAPlainString) {
    for (unsigned seed : {1u, 2u, 3u}) {
        test::GrowableBuffer b;
        ModelRun(b, true, seed).run(3000);
        if (HasFailure()) FAIL() << "seed " << seed;
    }
}

TEST(TextBufferModel, RandomEditsOfAFixedStoreMatchAPlainString) {
    for (unsigned seed : {4u, 5u}) {
        // 8000 bytes are less than the longest random insertions can need, so refusals also come
        // up in insert(), where memoryLimit plays no part.
        test::FixedBuffer b(8000);
        ModelRun(b, false, seed).run(3000);
        if (HasFailure()) FAIL() << "seed " << seed;
    }
}

}  // namespace
}  // namespace pelto
