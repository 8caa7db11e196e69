/*
 * Checks windows inside a whole application that runs on a scripted 80×25 terminal. Tests open
 * windows through the fixture, queue commands or keys, and then call pump so that the application
 * handles them and redraws; bounds, selection and screen cells are compared after that. The
 * application owns the windows, and the tests keep plain pointers that must not be used once a
 * window has closed.
 */
#include "framework/window.hpp"

#include <gtest/gtest.h>

#include "framework/desktop.hpp"
#include "platform/keys.hpp"
#include "support/test_app.hpp"

namespace pelto {

namespace {

struct WindowFixture : ::testing::Test {
    // Declared before app, which is constructed with a reference to it; members are initialised in
    // this order and destroyed in reverse.
    test::ScriptedTerminal terminal{80, 25};
    Application app{terminal};
    WindowFixture() {
        // With this palette a cell's attribute equals its palette entry number, so the tests can
        // compare entries directly.
        app.setPalette(test::identityPalette());
        app.redrawAll();
    }
    Window* open(Rect r, std::string_view title, int number) {
        return static_cast<Window*>(app.insertWindow(std::make_unique<Window>(r, title, number)));
    }
};

}  // namespace

TEST_F(WindowFixture, DrawsFrameTitleNumberAndIconsInPaletteColours) {
    Window* w = open(Rect(0, 0, 30, 10), "Test", 3);
    ASSERT_NE(w, nullptr);
    test::pump(app, terminal);
    // Desktop starts on row 1; active frame: double lines in window entry 2 = app entry 9.
    EXPECT_EQ(terminal.cell(0, 1).ch, 0xC9);
    EXPECT_EQ(terminal.cell(0, 1).attr, 9);
    EXPECT_NE(terminal.rowText(1).find(" Test "), std::string::npos);
    // The number sits 7 columns before the right edge, in front of the zoom icon and the corner.
    EXPECT_EQ(terminal.cell(30 - 7, 1).ch, '3');
    EXPECT_EQ(terminal.cell(3, 1).ch, 0xFE);
    EXPECT_EQ(terminal.cell(3, 1).attr, 10);
    // Outside the window the desktop pattern in entry 1.
    EXPECT_EQ(terminal.cell(40, 5).ch, 0xB0);
    EXPECT_EQ(terminal.cell(40, 5).attr, 1);
}

TEST_F(WindowFixture, KeyboardMoveAndSizeWithEscUndoing) {
    Window* w = open(Rect(0, 0, 30, 10), "A", 1);
    terminal.pushKey(kb::ctrlF5);  // arrives as a command through the status line normally
    app.putEvent(Event::command(cmdResize));
    terminal.pushKey(kb::right);
    terminal.pushKey(kb::down);
    terminal.pushKey(kb::right, kb::shift);
    terminal.pushKey(kb::enter);
    test::pump(app, terminal);
    // The plain arrows move the window by one column and one row; the shifted arrow moves only the
    // right edge, from 31 to 32. Enter keeps the result.
    EXPECT_EQ(w->getBounds(), Rect(1, 1, 32, 11));

    app.putEvent(Event::command(cmdResize));
    terminal.pushKey(kb::left);
    terminal.pushKey(kb::esc);
    test::pump(app, terminal);
    // Esc returns to the bounds held when this resize began, not to those the window was opened
    // with.
    EXPECT_EQ(w->getBounds(), Rect(1, 1, 32, 11));
}

TEST_F(WindowFixture, SizeLimitsZoomAndClose) {
    Window* w = open(Rect(5, 5, 30, 15), "A", 1);
    w->locate(Rect(5, 5, 8, 7));
    // The requested 3 by 2 is raised to the minimum of 16 by 6, with the top left corner kept.
    EXPECT_EQ(w->size, (Point{16, 6}));
    app.putEvent(Event::command(cmdZoom));
    test::pump(app, terminal);
    EXPECT_EQ(w->getBounds(), Rect(0, 0, 80, 23));
    app.putEvent(Event::command(cmdZoom));
    test::pump(app, terminal);
    // The second zoom restores the bounds from before the first: 5 + 16 = 21 and 5 + 6 = 11.
    EXPECT_EQ(w->getBounds(), Rect(5, 5, 21, 11));
    app.putEvent(Event::command(cmdClose));
    test::pump(app, terminal);
    EXPECT_EQ(app.desktop->current, nullptr);
    // Desktop row 5 is screen row 6, so the background pattern here shows that the closed window
    // was erased.
    EXPECT_EQ(terminal.cell(5, 6).ch, 0xB0);
}

TEST_F(WindowFixture, AWindowOpenedAtFullSizeKeepsItOnItsFirstZoom) {
    Window* w = open(Rect(0, 0, 80, 23), "A", 1);
    // Two rounds cover both directions of the toggle: neither may shrink a window that had no
    // smaller size to return to.
    for (int zoom = 0; zoom < 2; ++zoom) {
        app.putEvent(Event::command(cmdZoom));
        test::pump(app, terminal);
        EXPECT_EQ(w->getBounds(), Rect(0, 0, 80, 23)) << zoom;
    }
}

// At the smallest widths the title gives way: a blank always parts it from the close icon on
// the left and from the number on the right, and the zoom icon stays whole.
TEST_F(WindowFixture, ANarrowFrameShortensItsTitle) {
    const struct {
        int width;
        const char* top;
    } cases[] = {
        {23, "\xC9\xCD[\xFE]\xCD ABCDEFGH 1\xCD[\x18]\xCD\xBB"},
        {16, "\xC9\xCD[\xFE]\xCD A 1\xCD[\x18]\xCD\xBB"},
        {30, "\xC9\xCD[\xFE]\xCD ABCDEFGHIJKLMNO 1\xCD[\x18]\xCD\xBB"},
    };
    // Frame, icons, number and the two blanks take 15 columns, and the title gets the rest: 8
    // letters at width 23, 1 at width 16 and 15 at width 30.
    for (const auto& c : cases) {
        Window* w = open(Rect(0, 0, c.width, 8), "ABCDEFGHIJKLMNOPQRSTUVWXYZ", 1);
        test::pump(app, terminal);
        EXPECT_EQ(terminal.text(0, 1, c.width), c.top) << c.width;
        w->close();
        test::pump(app, terminal);
    }
}

TEST_F(WindowFixture, NextPreviousAndAltNumberSelectWindows) {
    Window* a = open(Rect(0, 0, 30, 10), "A", 1);
    Window* b = open(Rect(5, 5, 35, 15), "B", 2);
    Window* c = open(Rect(10, 8, 40, 18), "C", 3);
    EXPECT_EQ(app.desktop->current, c);
    app.putEvent(Event::command(cmdNext));
    test::pump(app, terminal);
    // Next leads from the window opened last to the one opened first, and previous takes the same
    // step back.
    EXPECT_EQ(app.desktop->current, a);
    app.putEvent(Event::command(cmdPrev));
    test::pump(app, terminal);
    EXPECT_EQ(app.desktop->current, c);
    terminal.pushKey(kb::altCodeOf('2'));
    test::pump(app, terminal);
    EXPECT_EQ(app.desktop->current, b);
    // Selecting by number also has to move the active state, so exactly one of the two windows has
    // it.
    EXPECT_TRUE(b->getState(sfActive));
    EXPECT_FALSE(c->getState(sfActive));
}

TEST_F(WindowFixture, TileAndCascadeArrangeOnlyVisibleTileableWindows) {
    Window* a = open(Rect(0, 0, 30, 10), "A", 1);
    Window* b = open(Rect(0, 0, 30, 10), "B", 2);
    Window* hidden = open(Rect(0, 0, 30, 10), "H", 0);
    // The flag is set on all three, so being hidden is what keeps the third window out of the
    // arrangement.
    for (Window* w : {a, b, hidden}) w->options |= ofTileable;
    hidden->hide();
    app.putEvent(Event::command(cmdTile));
    test::pump(app, terminal);
    // Two windows share the 80 columns as halves of 40, with the one opened last on the left.
    EXPECT_EQ(a->getBounds(), Rect(40, 0, 80, 23));
    EXPECT_EQ(b->getBounds(), Rect(0, 0, 40, 23));
    EXPECT_EQ(hidden->getBounds(), Rect(0, 0, 30, 10));
    app.putEvent(Event::command(cmdCascade));
    test::pump(app, terminal);
    // Each step of the cascade moves only the top left corner, by one column and one row; the
    // bottom right stays at the desktop's corner, so the edges of the window behind remain
    // visible.
    EXPECT_EQ(b->getBounds(), Rect(1, 1, 80, 23));
    EXPECT_EQ(a->getBounds(), Rect(0, 0, 80, 23));
}

}  // namespace pelto
