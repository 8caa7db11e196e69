/*
 * Checks the line and column display on the window frame by reading its cells back from the
 * terminal, first with values set directly, then with those the editor reports after typing.
 */
#include "editor/editor_indicator.hpp"

#include <gtest/gtest.h>

#include <string>

#include "editor_fixture.hpp"

namespace pelto {

namespace {

using EditorIndicatorView = test::EditorFixture;

// The row of the indicator as CP437 text.
std::string indicatorRow(const test::EditorFixture& f) {
    const Point p = f.window->indicator->makeGlobal({0, 0});
    return f.terminal.text(p.x, p.y, f.window->indicator->size.x);
}

}  // namespace

TEST_F(EditorIndicatorView, ShowsLineAndColumnAroundTheColonInCellSeven) {
    const struct {
        int32_t line;
        int16_t column;
        bool modified;
        std::string row;
    } cases[] = {
        {11, 4, true, "\x0F\xCD\xCD\xCD 12:5 \xCD\xCD\xCD\xCD"},
        {0, 0, false, "\xCD\xCD\xCD\xCD\xCD 1:1 \xCD\xCD\xCD\xCD"},
        {123455, 149, false, " 123456:150 \xCD\xCD"},
        {12345677, 0, false, "2345678:1 \xCD\xCD\xCD\xCD"},  // leading digits give way
        {120000, 1, true,
         "\x0F"
         "120001:2 \xCD\xCD\xCD\xCD"},  // but not the mark
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        window->indicator->setValue({c.column, c.line}, c.modified);
        run();
        EXPECT_EQ(indicatorRow(*this), c.row);
    }
    const Point p = window->indicator->makeGlobal({0, 0});
    // The second entry of the fixture window's palette; the dragged frame below takes the third,
    // 10.
    EXPECT_EQ(terminal.cell(p.x + 5, p.y).attr, 9);  // frame entry of the active window
}

TEST_F(EditorIndicatorView, FollowsTheEditorAndDrawsSingleLinesWhileDragged) {
    load("ab\r\ncd|");
    terminal.pushText("x");
    run();
    EXPECT_EQ(indicatorRow(*this), "\x0F\xCD\xCD\xCD\xCD 2:4 \xCD\xCD\xCD\xCD");
    window->setState(sfDragging, true);
    run();
    const Point p = window->indicator->makeGlobal({0, 0});
    // Cell 2 lies between the mark and the digits, so it shows the bare frame line: 0xC4 is the
    // single line of CP437, 0xCD the double one.
    EXPECT_EQ(terminal.cell(p.x + 2, p.y).ch, 0xC4);
    EXPECT_EQ(terminal.cell(p.x + 2, p.y).attr, 10);
    window->setState(sfDragging, false);
    run();
    EXPECT_EQ(terminal.cell(p.x + 2, p.y).ch, 0xCD);
}

}  // namespace pelto
