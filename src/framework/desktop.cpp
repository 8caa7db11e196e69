/*
 * Holds the windows above a patterned background, arranges them and switches between them. The
 * order of the children is what everything here works on: it runs from the front window to the
 * back, tiling and cascading assign places by it, and the next and previous commands change it.
 */
#include "framework/desktop.hpp"

#include <cmath>
#include <vector>

namespace pelto {

Background::Background(const Rect& bounds, uint8_t aPattern) : View(bounds), pattern(aPattern) {
    growMode = gfGrowHiX | gfGrowHiY;
}

void Background::draw() {
    DrawBuffer b(size.x);
    b.moveChar(0, pattern, getColor(1), size.x);
    writeLine(0, 0, size.x, size.y, b);
}

Palette Background::getPalette() const {
    return "\x01";
}

Desktop::Desktop(const Rect& bounds) : Group(bounds) {
    growMode = gfGrowHiX | gfGrowHiY;
    // The desktop keeps a plain pointer beside the inserted view because cmdPrev needs the
    // background as the lowest place a window can go.
    background = static_cast<Background*>(insert(std::make_unique<Background>(getExtent(), 0xB0)));
}

namespace {

std::vector<View*> tileableWindows(Group& desktop) {
    std::vector<View*> result;
    for (View* v : desktop.children())
        if ((v->options & ofTileable) && (v->state & sfVisible)) result.push_back(v);
    return result;
}

}  // namespace

void Desktop::tile(const Rect& area) {
    auto windows = tileableWindows(*this);
    int n = static_cast<int>(windows.size());
    if (n == 0) return;
    // The column count is the square root rounded up. Five windows give 3 columns with rowsBase 1
    // and extra 2, so the columns hold 1, 2 and 2. There are never more columns than windows, so
    // rows is at least 1 in the divisions below.
    int cols = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
    int rowsBase = n / cols;
    int extra = n % cols;  // the rightmost columns take one window more
    int k = 0;
    for (int c = 0; c < cols; ++c) {
        int rows = rowsBase + (c >= cols - extra ? 1 : 0);
        // Multiplying before dividing makes neighbours share an edge and the last column end at
        // the border: a width of 80 in 3 columns gives 0, 26, 53 and 80.
        int x1 = area.a.x + area.width() * c / cols;
        int x2 = area.a.x + area.width() * (c + 1) / cols;
        for (int r = 0; r < rows && k < n; ++r, ++k) {
            int y1 = area.a.y + area.height() * r / rows;
            int y2 = area.a.y + area.height() * (r + 1) / rows;
            windows[static_cast<size_t>(k)]->locate(Rect(x1, y1, x2, y2));
        }
    }
    drawView();
}

void Desktop::cascade(const Rect& area) {
    auto windows = tileableWindows(*this);
    int n = static_cast<int>(windows.size());
    // Back to front, each window one cell further in.
    for (int i = 0; i < n; ++i) {
        // With three windows the front one is moved in by 2 and the back one by 0, so each title
        // row stays in view.
        int offset = n - 1 - i;
        windows[static_cast<size_t>(i)]->locate(
            Rect(area.a.x + offset, area.a.y + offset, area.b.x, area.b.y));
    }
    drawView();
}

void Desktop::handleEvent(Event& event) {
    Group::handleEvent(event);
    if (event.what != evCommand) return;
    switch (event.message.command) {
        case cmdNext: {
            // The window at the back comes to the front, so repeated presses visit every window.
            if (!valid(cmdReleasedFocus)) break;
            View* backmost = nullptr;
            for (View* v : children())
                if ((v->state & sfVisible) && (v->options & ofSelectable)) backmost = v;
            if (backmost && backmost != current) backmost->select();
            break;
        }
        case cmdPrev:
            // Placed just above the background, the current window becomes the rearmost one.
            if (current && valid(cmdReleasedFocus)) current->putInFrontOf(background);
            break;
        default:
            return;
    }
    clearEvent(event);
}

}  // namespace pelto
