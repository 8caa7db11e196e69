/*
 * Draws a text into a window's frame line; a derived view takes a row from frameLine and hands it
 * to writeFrameLine, both choosing their look from the dragging state.
 */
#include "framework/frame_line_view.hpp"

namespace pelto {

namespace {
constexpr uint8_t doubleLine = 205;
constexpr uint8_t singleLine = 196;  // while the window is dragged
constexpr uint8_t normalEntry = 1;
constexpr uint8_t draggedEntry = 2;
}  // namespace

FrameLineView::FrameLineView(const Rect& bounds) : View(bounds) {
    growMode = gfGrowLoY | gfGrowHiY;
}

Palette FrameLineView::getPalette() const {
    return "\x02\x03";
}

void FrameLineView::setState(uint16_t flag, bool enable) {
    View::setState(flag, enable);
    // The base call has already updated state, so this redraw picks the new line and colour.
    if (flag & sfDragging) drawView();
}

uint8_t FrameLineView::lineColor() const {
    return getColor((state & sfDragging) ? draggedEntry : normalEntry);
}

DrawBuffer FrameLineView::frameLine() const {
    DrawBuffer row(size.x);
    row.moveChar(0, (state & sfDragging) ? singleLine : doubleLine, lineColor(), size.x);
    return row;
}

void FrameLineView::writeFrameLine(DrawBuffer& row, int x, std::string_view text) {
    // Beyond the right edge the difference would be negative and turn into a huge length as
    // size_t.
    if (x < size.x) row.moveStr(x, text.substr(0, static_cast<size_t>(size.x - x)), lineColor());
    writeLine(0, 0, size.x, 1, row);
}

}  // namespace pelto
