/*
 * Composes the cursor position into a frame row; the setters store state and redraw only on a
 * change, and draw() rebuilds the whole row from that state.
 */
#include "editor/editor_indicator.hpp"

#include <string>

#include "platform/cp437.hpp"

namespace pelto {

namespace {
constexpr uint8_t modifiedMark = 15;
constexpr int colonCell = 7;
}  // namespace

EditorIndicator::EditorIndicator(const Rect& bounds) : FrameLineView(bounds) {}

void EditorIndicator::draw() {
    DrawBuffer b = frameLine();
    if (modified) b.putChar(0, modifiedMark);
    // Widened before adding 1, so the largest int32_t line cannot overflow.
    std::string text = " " + std::to_string(int64_t{location.line} + 1) + ":" +
                       std::to_string(int32_t{location.column} + 1) + " ";
    if (overwriteMark) text += std::string("ÜB"_cp) + " ";
    int start = colonCell - static_cast<int>(text.find(':'));
    // Numbers too long for the cells before the colon lose their leading blank and digits, never
    // the modified mark.
    const int first = modified ? 1 : 0;
    if (start < first) {
        // With the mark, " 1234567:" has start -1 and loses two characters; "234567:" from cell 1
        // keeps the colon on 7.
        text.erase(0, first - start);
        start = first;
    }
    writeFrameLine(b, start, text);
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
