/*
 * Checks the scroll bar first on its own, as arithmetic between values and cells, and then in a
 * window whose editor holds 40,000 lines. The mouse tests queue events on the fixture's terminal,
 * let run() process them and read the editor's scrollLine afterwards. The key test hands its
 * events straight to the bar, and the editor must have followed by the time handleEvent returns.
 */
#include "editor/long_scroll_bar.hpp"

#include <gtest/gtest.h>

#include <string>

#include "editor_fixture.hpp"
#include "platform/keys.hpp"

namespace pelto {

TEST(LongScrollBar, ThumbCellAndItsInverse) {
    struct ThumbCase {
        int32_t min, max, value;
        int length;
        int cell;
    };
    // The end cells are the arrows, so a bar of length 20 leaves cells 1 to 18 for the thumb, 17
    // steps apart. Value 50 of 100 is 8.5 steps, which has to round up to 9 and gives cell 10. An
    // empty range puts the thumb in cell 1.
    const ThumbCase cases[] = {
        {0, 0, 0, 20, 1},
        {0, 100, 0, 20, 1},
        {0, 100, 100, 20, 18},
        {0, 100, 50, 20, 10},
        {-50, 50, 0, 20, 10},
        {0, 39979, 39979, 21, 19},
        {0, 100000000, 50000000, 100, 50},  // a product past 32 bits
    };
    for (const ThumbCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max << " @" << c.value);
        LongScrollBar bar(Rect(0, 0, 1, c.length));
        bar.setParams(c.value, c.min, c.max, 10, 1);
        EXPECT_EQ(bar.thumbCell(), c.cell);
        // Every cell stands for a value whose thumb is drawn at that cell again.
        if (c.max == c.min) continue;
        // The round trip runs from cell to value to cell. The other way would not hold, since many
        // values share one cell: 101 values fall on 18 cells in the second case.
        for (int cell = 1; cell <= c.length - 2; ++cell) {
            LongScrollBar probe(Rect(0, 0, 1, c.length));
            probe.setParams(bar.valueAtCell(cell), c.min, c.max, 1, 1);
            EXPECT_EQ(probe.thumbCell(), cell);
        }
    }
}

TEST(LongScrollBar, ParamsAreClampedAndStepsFollowTheParts) {
    LongScrollBar bar(Rect(0, 0, 30, 1));
    EXPECT_FALSE(bar.vertical());
    // The order of the corrections matters: the maximum rises from 5 to 10 first, and only then is
    // 500 cut down to it.
    bar.setParams(500, 10, 5, 7, 2);  // max below min becomes min
    EXPECT_EQ(bar.maxValue, 10);
    EXPECT_EQ(bar.value, 10);
    EXPECT_EQ(bar.stepFor(LongScrollBar::partBackArrow), -2);
    EXPECT_EQ(bar.stepFor(LongScrollBar::partForwardArrow), 2);
    EXPECT_EQ(bar.stepFor(LongScrollBar::partPageBack + 4), -7);
    EXPECT_EQ(bar.stepFor(LongScrollBar::partPageForward + 4), 7);
}

namespace {

// A text of 40,000 lines in the edit-like window.
struct LongText : test::EditorFixture {
    LongText() : test::EditorFixture(Rect(0, 0, 80, 23), 1 << 20) {
        std::string text;
        for (int i = 1; i <= lines; ++i) text += "Zeile " + std::to_string(i) + "\r\n";
        text.resize(text.size() - 2);
        load("|" + text);
        run();
    }
    // Screen position of a cell along the vertical bar.
    Point barCell(int cell) const { return window->vScroll->makeGlobal({0, cell}); }
    static constexpr int lines = 40000;
};

}  // namespace

TEST_F(LongText, DraggingTheThumbToTheBottomReachesTheLastPage) {
    LongScrollBar* bar = window->vScroll;
    // The bar's value is the zero-based line at the top of the view, so its maximum is the one
    // that puts the last line in the bottom row: 40,000 less 21 rows is 39,979.
    const int lastPage = lines - editor->size.y;
    EXPECT_EQ(editor->lineCount, lines);
    EXPECT_EQ(bar->maxValue, lastPage);
    EXPECT_EQ(bar->pageStep, editor->size.y - 1);
    const int s = bar->barSize();
    // Glyphs and colours: arrows in window entry 5, page area 4, thumb 5.
    EXPECT_EQ(terminal.cell(barCell(0).x, barCell(0).y).ch, 30);
    EXPECT_EQ(terminal.cell(barCell(0).x, barCell(0).y).attr, 12);
    EXPECT_EQ(terminal.cell(barCell(1).x, barCell(1).y).ch, 254);
    EXPECT_EQ(terminal.cell(barCell(2).x, barCell(2).y).ch, 177);
    EXPECT_EQ(terminal.cell(barCell(2).x, barCell(2).y).attr, 11);
    EXPECT_EQ(terminal.cell(barCell(s - 1).x, barCell(s - 1).y).ch, 31);

    using K = TerminalEvent::Kind;
    // Let go beside the bar: nothing changes.
    terminal.pushMouse(K::mouseDown, barCell(1).x, barCell(1).y);
    terminal.pushMouse(K::mouseMove, barCell(9).x, barCell(9).y);
    terminal.pushMouse(K::mouseUp, barCell(9).x - 5, barCell(9).y);
    run();
    EXPECT_EQ(editor->scrollLine, 0);

    terminal.pushMouse(K::mouseDown, barCell(1).x, barCell(1).y);
    terminal.pushMouse(K::mouseMove, barCell(9).x, barCell(9).y);
    terminal.pushMouse(K::mouseMove, barCell(s + 3).x, barCell(s + 3).y);  // past the end
    terminal.pushMouse(K::mouseUp, barCell(s - 2).x, barCell(s - 2).y);
    run();
    // The last thumb cell has to stand for maxValue exactly. A value merely near it would leave
    // the final lines out of reach of the mouse.
    EXPECT_EQ(editor->scrollLine, lastPage);
    EXPECT_EQ(editorRow(0).substr(0, 12), "Zeile " + std::to_string(lastPage + 1) + " ");
    EXPECT_EQ(editorRow(editor->size.y - 1).substr(0, 12), "Zeile 40000 ");
    EXPECT_EQ(terminal.cell(barCell(s - 2).x, barCell(s - 2).y).ch, 254);
}

TEST_F(LongText, ArrowsAndPageAreasStepWhileTheButtonIsHeld) {
    using K = TerminalEvent::Kind;
    const int s = window->vScroll->barSize();
    const Point down = barCell(s - 1);
    terminal.pushMouse(K::mouseDown, down.x, down.y);
    terminal.holdThenRelease(3, down);
    run();
    EXPECT_EQ(editor->scrollLine, 4);  // the press and three repeats
    // At value 4 of 39,979 the thumb is still drawn in cell 1, so this cell lies in the page area
    // after it. One press adds a page step, the view's height less one line.
    const Point page = barCell(s - 3);
    terminal.pushMouse(K::mouseDown, page.x, page.y);
    terminal.pushMouse(K::mouseUp, page.x, page.y);
    run();
    EXPECT_EQ(editor->scrollLine, 4 + editor->size.y - 1);
    // Scrolling the view leaves the text cursor where it was.
    EXPECT_EQ(editor->cursor, 0);
}

TEST_F(LongText, KeysMoveAVisibleBarOnly) {
    LongScrollBar* bar = window->vScroll;
    // The rows build on each other, because the bar keeps its value from key to key: 0, 1, 21, 20
    // and so on. Left must change nothing on a vertical bar.
    const struct {
        uint16_t key;
        int32_t value;
    } keys[] = {{kb::down, 1},
                {kb::pgDn, 1 + 20},
                {kb::up, 20},
                {kb::ctrlPgDn, bar->maxValue},
                {kb::pgUp, bar->maxValue - 20},
                {kb::ctrlPgUp, 0},
                {kb::left, 0}};
    for (const auto& k : keys) {
        Event e = Event::keyDown(k.key);
        bar->handleEvent(e);
        EXPECT_EQ(bar->value, k.value) << k.key;
        EXPECT_EQ(editor->scrollLine, k.value);
    }
    // A hidden bar must leave the event unhandled as well as keep its value, so that the key stays
    // available to other views.
    window->setState(sfActive, false);  // the editor hides its companions
    Event e = Event::keyDown(kb::pgDn);
    bar->handleEvent(e);
    EXPECT_EQ(bar->value, 0);
    EXPECT_EQ(e.what, evKeyDown);
}

TEST_F(LongText, HoldingTheMouseBelowTheViewScrollsAndSelects) {
    using K = TerminalEvent::Kind;
    const Point inside = screenOf(0, editor->size.y - 1);
    const Point below = screenOf(0, editor->size.y + 1);
    terminal.pushMouse(K::mouseDown, inside.x, inside.y);
    terminal.pushMouse(K::mouseMove, below.x, below.y);
    terminal.holdThenRelease(3, below);
    run();
    EXPECT_EQ(editor->scrollLine, 3);
    EXPECT_EQ(editor->cursorLine, editor->size.y - 1 + 3);
    EXPECT_EQ(editor->markStart, editor->moveLines(0, editor->size.y - 1));
}

}  // namespace pelto
