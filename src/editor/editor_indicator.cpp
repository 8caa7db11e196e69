/*
 * Builds the position text and shifts it so that its colon lands on a fixed cell, whatever the
 * number of digits. setValue stores a new state and redraws through draw, which reads only the
 * stored fields.
 */
#include "editor/editor_indicator.hpp"

#include <string>

namespace pelto {

namespace {
constexpr uint8_t modifiedMark = 15;
constexpr int colonCell = 7;
}  // namespace

EditorIndicator::EditorIndicator(const Rect& bounds) : FrameLineView(bounds) {}

void EditorIndicator::draw() {
    DrawBuffer b = frameLine();
    if (modified) b.putChar(0, modifiedMark);
    std::string text = " " + std::to_string(int64_t{location.line} + 1) + ":" +
                       std::to_string(int32_t{location.column} + 1) + " ";
    int start = colonCell - static_cast<int>(text.find(':'));
    // Numbers too long for the cells before the colon lose their leading digits.
    if (start < 0) {
        text.erase(0, -start);
        start = 0;
    }
    writeFrameLine(b, start, text);
}

void EditorIndicator::setValue(TextLocation newLocation, bool newModified) {
    if (newLocation == location && newModified == modified) return;
    location = newLocation;
    modified = newModified;
    drawView();
}

}  // namespace pelto
