#include "editor/editor_indicator.hpp"

#include <string>

#include "platform/cp437.hpp"

namespace pelto {

namespace {
constexpr uint8_t doubleLine = 205;
constexpr uint8_t singleLine = 196;  // while the window is dragged
constexpr uint8_t modifiedMark = 15;
constexpr int colonCell = 7;
}  // namespace

EditorIndicator::EditorIndicator(const Rect& bounds) : View(bounds) {
    growMode = gfGrowLoY | gfGrowHiY;
}

Palette EditorIndicator::getPalette() const {
    return "\x02\x03";
}

void EditorIndicator::draw() {
    const bool dragging = state & sfDragging;
    const uint8_t attr = getColor(dragging ? 2 : 1);
    DrawBuffer b(size.x);
    b.moveChar(0, dragging ? singleLine : doubleLine, attr, size.x);
    if (modified) b.putChar(0, modifiedMark);
    std::string text = " " + std::to_string(int64_t{location.line} + 1) + ":" +
                       std::to_string(int32_t{location.column} + 1) + " ";
    if (overwriteMark) text += std::string("ÜB"_cp) + " ";
    int start = colonCell - static_cast<int>(text.find(':'));
    // Numbers too long for the cells before the colon lose their leading digits.
    if (start < 0) {
        text.erase(0, -start);
        start = 0;
    }
    if (start < size.x) b.moveStr(start, std::string_view(text).substr(0, size.x - start), attr);
    writeLine(0, 0, size.x, 1, b);
}

void EditorIndicator::setState(uint16_t flag, bool enable) {
    View::setState(flag, enable);
    if (flag & sfDragging) drawView();
}

void EditorIndicator::setOverwriteMark(bool shown) {
    if (shown == overwriteMark) return;
    overwriteMark = shown;
    drawView();
}

void EditorIndicator::setValue(TextLocation newLocation, bool newModified) {
    if (newLocation == location && newModified == modified) return;
    location = newLocation;
    modified = newModified;
    drawView();
}

}  // namespace pelto
