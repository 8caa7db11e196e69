/*
 * Turns a value within a range into an indicator position on a row or column of cells, and turns
 * mouse presses and keys back into values. Both input paths end in setValue and so in setParams,
 * which clamps, stores, redraws and then notifies the owner. Drawing and hit testing share length
 * and indicatorPos, so what is clicked matches what is shown. Orientation is worked out from the
 * width each time it is needed and picks the characters, the keys and the coordinate used.
 */
#include "framework/scroll_bar.hpp"

#include <algorithm>
#include <array>

#include "framework/group.hpp"
#include "platform/keys.hpp"

namespace pelto {

namespace {
// Low arrow, high arrow, page area, indicator, page area of a bar that cannot move.
constexpr uint8_t verticalChars[] = {0x1E, 0x1F, 0xB1, 0xFE, 0xB2};
constexpr uint8_t horizontalChars[] = {0x11, 0x10, 0xB1, 0xFE, 0xB2};

enum class KeyMove { arrowBack, arrowOn, pageBack, pageOn, first, last };
struct KeyBinding {
    uint16_t key;
    KeyMove move;
};
constexpr std::array<KeyBinding, 6> verticalKeys{{{kb::up, KeyMove::arrowBack},
                                                  {kb::down, KeyMove::arrowOn},
                                                  {kb::pgUp, KeyMove::pageBack},
                                                  {kb::pgDn, KeyMove::pageOn},
                                                  {kb::ctrlPgUp, KeyMove::first},
                                                  {kb::ctrlPgDn, KeyMove::last}}};
constexpr std::array<KeyBinding, 6> horizontalKeys{{{kb::left, KeyMove::arrowBack},
                                                    {kb::right, KeyMove::arrowOn},
                                                    {kb::ctrlLeft, KeyMove::pageBack},
                                                    {kb::ctrlRight, KeyMove::pageOn},
                                                    {kb::home, KeyMove::first},
                                                    {kb::end, KeyMove::last}}};
}  // namespace

ScrollBar::ScrollBar(const Rect& bounds) : View(bounds) {
    growMode =
        vertical() ? (gfGrowLoX | gfGrowHiX | gfGrowHiY) : (gfGrowLoY | gfGrowHiX | gfGrowHiY);
}

Palette ScrollBar::getPalette() const {
    // Page area, arrows, indicator.
    return "\x04\x05\x05";
}

void ScrollBar::setParams(int v, int min, int max, int page, int arrow) {
    // Must come before the clamp, because std::clamp needs a lower bound that is not above the
    // upper one.
    max = std::max(max, min);
    v = std::clamp(v, min, max);
    bool changed = v != value;
    if (!changed && min == minVal && max == maxVal && page == pageStep && arrow == arrowStep)
        return;
    // All fields are stored before drawing and notifying, so an owner that reads the bar during
    // the broadcast sees the new state. A change of range or steps alone redraws without a
    // broadcast.
    value = v;
    minVal = min;
    maxVal = max;
    pageStep = page;
    arrowStep = arrow;
    drawView();
    if (changed) scrollDraw();
}

void ScrollBar::scrollDraw() {
    message(owner, evBroadcast, cmdScrollBarChanged, this);
}

int ScrollBar::length() const {
    return std::max(vertical() ? size.y : size.x, 3);
}

int ScrollBar::indicatorPos() const {
    int range = maxVal - minVal;
    // An empty range would divide by zero below.
    if (range == 0) return 1;
    // The indicator moves over cells 1 to length() - 2, and half the range is added to round to
    // the nearest cell. With length 10, range 0 to 100 and value 50 this gives (50 * 7 + 50) / 100
    // + 1 = 5.
    return ((value - minVal) * (length() - 3) + range / 2) / range + 1;
}

int ScrollBar::valueAt(int pos) const {
    int track = length() - 3;
    // A bar of three cells has a single indicator cell, so there is no distance to divide by.
    if (track <= 0) return minVal;
    int range = maxVal - minVal;
    // The inverse of indicatorPos, with positions on or past the arrows pulled back to the track.
    // With length 10 and range 0 to 100, cell 5 gives (4 * 100 + 3) / 7 = 57, which indicatorPos
    // maps to cell 5 again.
    return minVal + ((std::clamp(pos, 1, length() - 2) - 1) * range + track / 2) / track;
}

ScrollBar::Part ScrollBar::partAt(Point p) const {
    if (!getExtent().contains(p)) return Part::none;
    int at = vertical() ? p.y : p.x;
    if (at == 0) return Part::lowArrow;
    if (at >= length() - 1) return Part::highArrow;
    // With nothing to scroll, only the two arrows count as parts.
    if (maxVal == minVal) return Part::none;
    int pos = indicatorPos();
    if (at == pos) return Part::indicator;
    return at < pos ? Part::lowPage : Part::highPage;
}

int ScrollBar::stepOf(Part part) const {
    switch (part) {
        case Part::lowArrow:
            return -arrowStep;
        case Part::highArrow:
            return arrowStep;
        case Part::lowPage:
            return -pageStep;
        case Part::highPage:
            return pageStep;
        default:
            return 0;
    }
}

void ScrollBar::draw() {
    const uint8_t* chars = vertical() ? verticalChars : horizontalChars;
    int n = length();
    DrawBuffer b(n);
    uint8_t arrows = getColor(2);
    if (maxVal == minVal) {
        b.moveChar(0, chars[4], getColor(1), n);
    } else {
        // The page area fills the whole bar first; the indicator and then the arrows overwrite
        // their own cells.
        b.moveChar(0, chars[2], getColor(1), n);
        b.moveChar(indicatorPos(), chars[3], getColor(3), 1);
    }
    b.moveChar(0, chars[0], arrows, 1);
    b.moveChar(n - 1, chars[1], arrows, 1);
    // The same n cells go out as n rows of one cell or as one row of n cells.
    if (vertical())
        writeBuf(0, 0, 1, n, b);
    else
        writeLine(0, 0, n, 1, b);
}

bool ScrollBar::handleKey(uint16_t key) {
    const auto& bindings = vertical() ? verticalKeys : horizontalKeys;
    auto it = std::find_if(bindings.begin(), bindings.end(),
                           [key](const KeyBinding& b) { return b.key == key; });
    if (it == bindings.end()) return false;
    switch (it->move) {
        case KeyMove::arrowBack:
            setValue(value - arrowStep);
            break;
        case KeyMove::arrowOn:
            setValue(value + arrowStep);
            break;
        case KeyMove::pageBack:
            setValue(value - pageStep);
            break;
        case KeyMove::pageOn:
            setValue(value + pageStep);
            break;
        case KeyMove::first:
            setValue(minVal);
            break;
        case KeyMove::last:
            setValue(maxVal);
            break;
    }
    // A bound key counts as handled even when the value is already at its limit and nothing moves.
    return true;
}

void ScrollBar::handleEvent(Event& event) {
    View::handleEvent(event);
    if (event.what == evMouseDown) {
        message(owner, evBroadcast, cmdScrollBarClicked, this);
        Part part = partAt(makeLocal(event.mouse.where));
        if (part == Part::indicator) {
            // The value follows the mouse along the bar even when it strays sideways, since only
            // one coordinate is read.
            do {
                Point p = makeLocal(event.mouse.where);
                setValue(valueAt(vertical() ? p.y : p.x));
            } while (mouseEvent(event, evMouseMove));
        } else if (part != Part::none) {
            // Repeats while the button is held over the part pressed first.
            do {
                // The part is looked up anew on each pass because the indicator moves. Paging
                // therefore stops once the indicator reaches the mouse, as the cell is then no
                // longer a page area.
                if (partAt(makeLocal(event.mouse.where)) == part) setValue(value + stepOf(part));
            } while (mouseEvent(event, evMouseAuto));
        }
        clearEvent(event);
    } else if (event.what == evKeyDown && (state & sfVisible)) {
        if (handleKey(event.key.keyCode)) clearEvent(event);
    }
}

}  // namespace pelto
