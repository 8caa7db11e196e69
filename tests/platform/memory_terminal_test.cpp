/*
 * Checks the in-memory terminal that stands in for a screen and keyboard. Cells and cursor are
 * written to a hidden state that flush makes visible, and input events are queued by the push
 * calls and taken out by readEvent in the same order. A resize travels through that queue too, so
 * the size changes only when its event is read.
 */
#include "platform/memory_terminal.hpp"

#include <gtest/gtest.h>

#include "platform/keys.hpp"

namespace pelto {
namespace {

TEST(MemoryTerminal, ShowsWrittenCellsAndCursorOnlyAfterFlush) {
    MemoryTerminal t(10, 3);
    const Cell cells[] = {{0xC9, 0x1E}, {'A', 0x1E}, {'B', 0x70}};
    t.writeCells(8, 1, cells, 3);  // the third cell falls off the right edge
    t.setCursor({4, 2}, CursorShape::block);
    EXPECT_EQ(t.rowText(1), std::string(10, ' '));
    EXPECT_EQ(t.cursorShape(), CursorShape::hidden);
    t.flush();
    EXPECT_EQ(t.flushCount(), 1);
    EXPECT_EQ(t.rowText(1),
              "        \xC9"
              "A");
    EXPECT_EQ(t.text(8, 1, 2),
              "\xC9"
              "A");
    EXPECT_EQ(t.cell(9, 1), (Cell{'A', 0x1E}));
    // Column 10 is just past the edge; reading there gives a default cell.
    EXPECT_EQ(t.cell(10, 1), Cell{});
    EXPECT_EQ(t.cursorPosition(), (Point{4, 2}));
    EXPECT_EQ(t.cursorShape(), CursorShape::block);
}

TEST(MemoryTerminal, HandsOutQueuedEventsInOrder) {
    MemoryTerminal t(10, 3);
    t.pushKey(kb::f1, kb::shift);
    // Takes CP437 bytes and queues one key event for each, so two reads follow.
    t.pushText("a\x84");
    t.pushMouse(TerminalEvent::Kind::mouseDown, 3, 1, mbLeftButton);
    TerminalEvent e;
    ASSERT_TRUE(t.readEvent(e, -1));
    EXPECT_EQ(e.keyCode, kb::f1);
    EXPECT_EQ(e.shiftState, kb::shift);
    ASSERT_TRUE(t.readEvent(e, -1));
    EXPECT_EQ(e.keyCode, 0x1E61);
    ASSERT_TRUE(t.readEvent(e, -1));
    EXPECT_EQ(e.keyCode, 0x0084);
    ASSERT_TRUE(t.readEvent(e, -1));
    EXPECT_EQ(e.kind, TerminalEvent::Kind::mouseDown);
    EXPECT_EQ(e.where, (Point{3, 1}));
    EXPECT_FALSE(t.readEvent(e, -1));  // an empty queue never blocks
}

TEST(MemoryTerminal, ResizeTakesEffectWhenItsEventIsRead) {
    MemoryTerminal t(4, 2);
    const Cell x{'x', 0x07};
    t.writeCells(3, 1, &x, 1);
    t.writeCells(0, 0, &x, 1);
    t.flush();
    t.pushResize(3, 5);
    EXPECT_EQ(t.size(), (Point{4, 2}));
    TerminalEvent e;
    ASSERT_TRUE(t.readEvent(e, 0));
    EXPECT_EQ(e.kind, TerminalEvent::Kind::resize);
    EXPECT_EQ(t.size(), (Point{3, 5}));
    // The cell at column 0 survives the resize; the one at column 3 is beyond the new width of 3
    // and is gone, which leaves row 1 blank.
    EXPECT_EQ(t.rowText(0), "x  ");
    EXPECT_EQ(t.rowText(1), "   ");
    t.writeCells(2, 4, &x, 1);
    t.flush();
    EXPECT_EQ(t.cell(2, 4), x);
}

}  // namespace
}  // namespace pelto
