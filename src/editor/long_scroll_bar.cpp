/*
 * Draws a scroll bar with 32-bit limits and turns mouse and key input into a new value. Clicks and
 * stepping keys become a part number that stepFor translates into a signed step; the new value
 * goes through setValue to setParams, which clamps it, redraws and broadcasts a change to the
 * owner. Dragging differs: the thumb follows the pointer while the value stays as it was until the
 * button is released.
 */
#include "editor/long_scroll_bar.hpp"

#include <algorithm>

#include "framework/group.hpp"
#include "platform/keys.hpp"

namespace pelto {

namespace {
// In the order drawWithThumb indexes them: back arrow, forward arrow, track, thumb, and the track
// when there is nothing to scroll.
constexpr std::array<uint8_t, 5> verticalGlyphs{30, 31, 177, 254, 178};
constexpr std::array<uint8_t, 5> horizontalGlyphs{17, 16, 177, 254, 178};
}  // namespace

LongScrollBar::LongScrollBar(const Rect& bounds) : View(bounds) {
    if (vertical()) {
        growMode = gfGrowLoX | gfGrowHiX | gfGrowHiY;
        glyphs = verticalGlyphs;
    } else {
        growMode = gfGrowLoY | gfGrowHiX | gfGrowHiY;
        glyphs = horizontalGlyphs;
    }
}

Palette LongScrollBar::getPalette() const {
    return "\x04\x05\x05";
}

// Room for two arrows and one track cell at least, which also keeps barSize() - 3, the thumb's
// travel, from going negative.
int LongScrollBar::barSize() const {
    return std::max(vertical() ? size.y : size.x, 3);
}

// The products are taken in 64 bits: a text of millions of lines times the bar length passes
// 32 bits, and the quotient always fits again.
int LongScrollBar::thumbCell() const {
    // Equal limits would divide by zero below. Otherwise half the range is added to round: value
    // 50 of 0 to 100 on a bar of 13 cells gives (500 + 50) / 100 + 1 = 6, and value 100 gives 11,
    // the cell beside the forward arrow.
    if (maxValue == minValue) return 1;
    const int64_t range = int64_t{maxValue} - minValue;
    return static_cast<int>(((value - int64_t{minValue}) * (barSize() - 3) + range / 2) / range) +
           1;
}

int32_t LongScrollBar::valueAtCell(int cell) const {
    const int track = barSize() - 3;
    // With three cells the thumb has one place, which tells nothing about the value. On 13 cells
    // with limits 0 to 100, cell 6 gives (500 + 5) / 10 = 50.
    if (track <= 0) return value;
    const int64_t range = int64_t{maxValue} - minValue;
    return static_cast<int32_t>(((cell - 1) * range + track / 2) / track + minValue);
}

void LongScrollBar::draw() {
    drawWithThumb(thumbCell());
}

void LongScrollBar::drawWithThumb(int cell) {
    const int s = barSize();
    DrawBuffer b(s);
    const uint8_t arrows = getColor(2);
    b.moveChar(0, glyphs[0], arrows, 1);
    if (maxValue == minValue) {
        b.moveChar(1, glyphs[4], getColor(1), s - 2);
    } else {
        b.moveChar(1, glyphs[2], getColor(1), s - 2);
        b.moveChar(cell, glyphs[3], getColor(3), 1);
    }
    b.moveChar(s - 1, glyphs[1], arrows, 1);
    if (vertical())
        writeBuf(0, 0, 1, s, b);
    else
        writeLine(0, 0, s, 1, b);
}

void LongScrollBar::notifyChanged() {
    message(owner, evBroadcast, cmdScrollBarChanged, this);
}

// Bit 0 of the part is the direction and bit 1 the step size, so part 3 is a page forward. The 4
// added for a vertical bar changes neither bit.
int32_t LongScrollBar::stepFor(int part) const {
    const int32_t step = (part & 2) ? pageStep : arrowStep;
    return (part & 1) ? step : -step;
}

void LongScrollBar::setParams(int32_t newValue, int32_t newMin, int32_t newMax, int32_t newPageStep,
                              int32_t newArrowStep) {
    // The maximum is raised first because std::clamp needs its limits in order.
    newMax = std::max(newMax, newMin);
    newValue = std::clamp(newValue, newMin, newMax);
    const bool valueChanged = newValue != value;
    if (valueChanged || newMin != minValue || newMax != maxValue) {
        value = newValue;
        minValue = newMin;
        maxValue = newMax;
        drawView();
        // New limits alone redraw the bar but send no broadcast. While the receivers run, pageStep
        // and arrowStep still hold their former values.
        if (valueChanged) notifyChanged();
    }
    pageStep = newPageStep;
    arrowStep = newArrowStep;
}

void LongScrollBar::setValue(int32_t newValue) {
    setParams(newValue, minValue, maxValue, pageStep, arrowStep);
}

int LongScrollBar::along(Point global) const {
    const Point p = makeLocal(global);
    return vertical() ? p.y : p.x;
}

int LongScrollBar::partAt(Point global) const {
    if (!getExtent().contains(makeLocal(global))) return -1;
    const int m = along(global);
    int part;
    // The thumb is returned without the vertical offset. Its cell is at least 1, so testing it
    // first cannot hide the back arrow at 0.
    if (m == thumbCell())
        return partThumb;
    else if (m <= 0)
        part = partBackArrow;
    else if (m < thumbCell())
        part = partPageBack;
    else if (m < barSize() - 1)
        part = partPageForward;
    else
        part = partForwardArrow;
    return vertical() ? part + 4 : part;
}

void LongScrollBar::trackThumb(Event& event) {
    const int s = barSize();
    int cell = thumbCell();
    do {
        cell = std::clamp(along(event.mouse.where), 1, s - 2);
        drawWithThumb(cell);
    } while (mouseEvent(event, evMouseMove));
    // Let go beside the bar, the drag is abandoned.
    if (getExtent().contains(makeLocal(event.mouse.where)) && s > 3) setValue(valueAtCell(cell));
    // Needed even after setValue, which draws nothing when the value is unchanged and would leave
    // the thumb at the pointer's cell.
    drawView();
}

bool LongScrollBar::handleKey(uint16_t keyCode) {
    // In the order of the parts back arrow, forward arrow, page back, page forward; then the
    // keys to the minimum and the maximum.
    static constexpr std::array<uint16_t, 6> horizontalKeys{kb::left,      kb::right, kb::ctrlLeft,
                                                            kb::ctrlRight, kb::home,  kb::end};
    static constexpr std::array<uint16_t, 6> verticalKeys{kb::up,   kb::down,     kb::pgUp,
                                                          kb::pgDn, kb::ctrlPgUp, kb::ctrlPgDn};
    const auto& keys = vertical() ? verticalKeys : horizontalKeys;
    const auto it = std::find(keys.begin(), keys.end(), keyCode);
    if (it == keys.end()) return false;
    const int index = static_cast<int>(it - keys.begin());
    if (index == 4)
        setValue(minValue);
    else if (index == 5)
        setValue(maxValue);
    else
        setValue(value + stepFor(vertical() ? index + 4 : index));
    return true;
}

void LongScrollBar::handleEvent(Event& event) {
    View::handleEvent(event);
    if (event.what == evMouseDown) {
        message(owner, evBroadcast, cmdScrollBarClicked, this);
        const int part = partAt(event.mouse.where);
        if (part == partThumb) {
            trackThumb(event);
        } else if (part >= 0) {
            // Steps repeat while the button is held on the same part.
            do {
                // Paging brings the thumb towards the pointer; once it arrives, partAt gives
                // another part and the steps stop.
                if (partAt(event.mouse.where) == part) setValue(value + stepFor(part));
            } while (mouseEvent(event, evMouseAuto));
        }
        clearEvent(event);
    } else if (event.what == evKeyDown && (state & sfVisible)) {
        if (handleKey(event.key.keyCode)) clearEvent(event);
    }
}

}  // namespace pelto
