/*
 * Draws and handles the controls that pick a text attribute: a colour grid, a monochrome choice
 * and a sample line. User input goes through choose, press or movedTo, which update the control
 * and then broadcast to the owner. The set functions only change and redraw, so an owner can call
 * them while answering a broadcast without starting another one.
 */
#include "framework/colour_selectors.hpp"

#include <algorithm>

#include "framework/group.hpp"
#include "platform/keys.hpp"

namespace pelto {

namespace {
constexpr int perRow = 4;
constexpr int cellWidth = 3;
constexpr uint8_t fullBlock = 0xDB;
constexpr uint8_t markChar = 0x08;

// Sets a cell outright: an attribute of 0 (black on black) is a colour here.
void putCell(DrawBuffer& b, int x, uint8_t ch, uint8_t attr) {
    b.putChar(x, ch);
    b.putAttribute(x, attr);
}
}  // namespace

// --- ColourSelector

ColourSelector::ColourSelector(const Rect& bounds, Kind aKind) : View(bounds), kind(aKind) {
    options |= ofSelectable | ofFirstClick;
    eventMask |= evBroadcast;
}

Palette ColourSelector::getPalette() const {
    // The frame around the grid.
    return "\x03";
}

// One buffer serves all rows, so each row is blanked first or cells of the row above would show.
// Colours are drawn as the foreground of a full block, in a background selector too, so the
// attribute is simply the colour number.
void ColourSelector::draw() {
    DrawBuffer b(size.x);
    uint8_t background = getColor(1);
    for (int y = 0; y < size.y; ++y) {
        b.moveChar(0, ' ', background, size.x);
        for (int x = 0; x < perRow; ++x) {
            int colour = y * perRow + x;
            if (colour >= colourCount()) break;
            auto attr = static_cast<uint8_t>(colour);
            for (int i = 0; i < cellWidth; ++i) putCell(b, x * cellWidth + i, fullBlock, attr);
            // The mark in the colour itself on black; black takes grey.
            if (colour == colour_)
                putCell(b, x * cellWidth + 1, markChar, colour == 0 ? 0x07 : attr);
        }
        writeLine(0, y, size.x, 1, b);
    }
}

void ColourSelector::setColour(uint8_t colour) {
    // Brings any value into the grid: with 8 background colours, 12 becomes 4.
    colour_ = static_cast<uint8_t>(colour % colourCount());
    drawView();
}

void ColourSelector::choose(int colour) {
    // Tested before the cast, which would turn -1 into 255. Clicks on rows below the last colour
    // also end here.
    if (colour < 0 || colour >= colourCount()) return;
    setColour(static_cast<uint8_t>(colour));
    message(owner, evBroadcast,
            kind == Kind::foreground ? cmdColourForegroundChanged : cmdColourBackgroundChanged,
            this);
}

void ColourSelector::handleEvent(Event& event) {
    View::handleEvent(event);
    if (event.what == evMouseDown) {
        do {
            Point p = makeLocal(event.mouse.where);
            if (p.x >= 0 && p.x < perRow * cellWidth && p.y >= 0 && p.y < size.y) {
                // A click at x = 7, y = 2 gives 2 * 4 + 7 / 3 = 10.
                int colour = p.y * perRow + p.x / cellWidth;
                // Movement within one colour's cells sends no further broadcasts.
                if (colour != colour_) choose(colour);
            }
        } while (mouseEvent(event, evMouseMove));
        clearEvent(event);
    } else if (event.what == evKeyDown && (state & sfFocused)) {
        int step = 0;
        switch (event.key.keyCode) {
            case kb::left:
                step = -1;
                break;
            case kb::right:
                step = 1;
                break;
            case kb::up:
                step = -perRow;
                break;
            case kb::down:
                step = perRow;
                break;
            default:
                // Other keys stay uncleared for other views to use.
                return;
        }
        // Adding the count keeps the sum from going negative: up from colour 1 of 16 gives (1 - 4
        // + 16) % 16 = 13, and down from 13 leads back to 1.
        choose((colour_ + step + colourCount()) % colourCount());
        clearEvent(event);
    }
}

// --- MonoSelector

MonoSelector::MonoSelector(const Rect& bounds)
    : RadioButtons(bounds, {"Normal", "Highlight", "Underline", "Inverse"}) {}

void MonoSelector::press(int item) {
    // The base goes first, so an owner that answers the broadcast by asking for the attribute sees
    // the new state.
    RadioButtons::press(item);
    message(owner, evBroadcast, cmdColourSet, this);
}

void MonoSelector::movedTo(int item) {
    RadioButtons::movedTo(item);
    message(owner, evBroadcast, cmdColourSet, this);
}

void MonoSelector::setAttribute(uint8_t attribute) {
    // Anything not named is closest to normal.
    auto* found = std::find(std::begin(attributes), std::end(attributes), attribute);
    // The value is the position in attributes: 0x70 gives 3, while an unlisted 0x1E gives 0.
    value = static_cast<uint16_t>(found == std::end(attributes) ? 0 : found - attributes);
    sel = value;
    drawView();
}

uint8_t MonoSelector::attribute() const {
    // A value past the last choice reads as the last one instead of running off the array.
    return attributes[std::min<size_t>(value, std::size(attributes) - 1)];
}

// --- ColourDisplay

ColourDisplay::ColourDisplay(const Rect& bounds) : View(bounds) {}

void ColourDisplay::draw() {
    DrawBuffer b(size.x);
    // The remainder stays within 0 to 4, so the string's closing null is never drawn.
    for (int x = 0; x < size.x; ++x)
        putCell(b, x, static_cast<uint8_t>("Text "[x % 5]), attribute_);
    for (int y = 0; y < size.y; ++y) writeLine(0, y, size.x, 1, b);
}

void ColourDisplay::setAttribute(uint8_t attribute) {
    attribute_ = attribute;
    drawView();
}

}  // namespace pelto
