#include "editor/editor.hpp"

#include <algorithm>

#include "editor/editor_indicator.hpp"
#include "editor/long_scroll_bar.hpp"

namespace pelto {

Editor* clipboardEditor = nullptr;

namespace {

// Lines are shown up to this many characters; the row buffer holds one more cell.
constexpr int32_t shownLineLength = 149;
constexpr int rowCells = 150;
constexpr char quoteChar = '>';
constexpr int quoteTestLength = 7;
constexpr uint8_t headerMark = 1;

// Palette entries of the editor.
constexpr uint8_t normalEntry = 1;
constexpr uint8_t selectedEntry = 2;
constexpr uint8_t quoteEntry = 3;
constexpr uint8_t headerEntry = 4;

}  // namespace

Editor::Editor(const Rect& bounds, LongScrollBar* hScroll, LongScrollBar* vScroll,
               EditorIndicator* posIndicator, int32_t storeSize)
    : View(bounds),
      TextBuffer(storeSize),
      hScroll(hScroll),
      vScroll(vScroll),
      posIndicator(posIndicator) {
    growMode = gfGrowHiX | gfGrowHiY;
    options |= ofSelectable;
    eventMask = evMouseDown | evKeyDown | evCommand | evBroadcast;
    showCursor();
}

Palette Editor::getPalette() const {
    return "\x06\x07\x09\x0A";
}

bool Editor::valid(uint16_t) {
    return TextBuffer::valid;
}

bool Editor::isClipboard() const {
    return clipboardEditor == this;
}

// --- drawing

void Editor::draw() {
    if (paintLine != scrollLine) {
        paintPos = moveLines(paintPos, scrollLine - paintLine);
        paintLine = scrollLine;
    }
    paintLines(0, size.y, paintPos);
}

void Editor::paintLines(int32_t row, int32_t count, TextPos pos) {
    DrawBuffer cells(std::max(rowCells, static_cast<int>(size.x)));
    char line[rowCells];
    const int width = scrollCol + size.x;
    const uint8_t selected = getColor(selectedEntry);
    TextPos lineStart = startOfLine(pos);
    for (; count > 0; --count, ++row) {
        const TextPos lineEnd = endOfLine(pos);
        const int32_t len =
            lineStart < lineEnd ? std::min(lineEnd - lineStart, shownLineLength) : 0;
        uint8_t entry = normalEntry;
        if (lineStart < textLength && len > 0) {
            copyOut(line, lineStart, lineStart + len - 1);
            const char* quoteEnd = line + std::min<int32_t>(len, quoteTestLength);
            if (std::find(static_cast<const char*>(line), quoteEnd, quoteChar) != quoteEnd)
                entry = quoteEntry;
            // A header line stays a header line even with ">" in it.
            if (static_cast<uint8_t>(line[0]) == headerMark) entry = headerEntry;
        }
        cells.moveChar(0, ' ', getColor(entry), width);
        if (lineStart < textLength) {
            if (markStart < markEnd && markStart <= lineEnd && markEnd > lineStart) {
                const int32_t from = std::max(0, markStart - lineStart);
                // A selection running past the line end marks the rest of the row.
                const int32_t to = markEnd <= lineEnd
                                       ? std::min(markEnd - lineStart - 1, shownLineLength)
                                       : shownLineLength;
                for (int32_t i = from; i <= to; ++i) cells.putAttribute(i, selected);
            }
            for (int32_t i = 0; i < len; ++i) cells.putChar(i, static_cast<uint8_t>(line[i]));
        }
        writeCells(0, row, cells.data() + scrollCol, size.x);
        pos = lineAfter(pos);
        lineStart = pos;
    }
}

// --- updates

void Editor::applyUpdate() {
    // Taken first: the scroll bars notify this view, which may request more while this runs.
    const uint8_t flags = pendingUpdate;
    pendingUpdate = 0;
    if (flags == 0) return;
    setCursor(cursorCol - scrollCol, cursorLine - scrollLine);
    if (flags & updView)
        drawView();
    else if (flags & updLine)
        paintLines(cursorLine - scrollLine, 1, startOfLine(cursor));
    if (hScroll) hScroll->setParams(scrollCol, 0, maxColumns - size.x, size.x / 2, 1);
    if (vScroll) vScroll->setParams(scrollLine, 0, lineCount - size.y, size.y - 1, 1);
    if (posIndicator) posIndicator->setValue({cursorCol, cursorLine}, modified);
    if (getState(sfActive)) refreshCommands();
}

// --- scrolling

void Editor::scrollView(int32_t column, int32_t line) {
    column = std::max(0, std::min<int32_t>(column, maxColumns - size.x));
    line = std::max(0, std::min(line, lineCount - size.y));
    if (column == scrollCol && line == scrollLine) return;
    scrollCol = static_cast<int16_t>(column);
    scrollLine = line;
    requestUpdate(updView);
}

void Editor::followCursor(bool centre) {
    if (centre) {
        scrollView(cursorCol - size.x + 1, cursorLine - size.y / 2);
        return;
    }
    scrollView(std::max<int32_t>(cursorCol - size.x + 1, std::min(scrollCol, cursorCol)),
               std::max(cursorLine - size.y + 1, std::min(scrollLine, cursorLine)));
}

bool Editor::cursorInView() const {
    return scrollLine <= cursorLine && cursorLine < scrollLine + size.y;
}

TextPos Editor::posAtMouse(Point where) {
    const Point p = makeLocal(where);
    const int x = std::clamp(p.x, 0, std::max(size.x - 1, 0));
    const int y = std::clamp(p.y, 0, std::max(size.y - 1, 0));
    return posAtColumn(moveLines(paintPos, y + scrollLine - paintLine),
                       static_cast<int16_t>(x + scrollCol));
}

void Editor::takeScrollBarValues() {
    if (hScroll && hScroll->value != scrollCol) {
        scrollCol = static_cast<int16_t>(hScroll->value);
        requestUpdate(updView);
    }
    if (vScroll && vScroll->value != scrollLine) {
        scrollLine = vScroll->value;
        requestUpdate(updView);
    }
}

// --- bounds and state

void Editor::changeBounds(const Rect& bounds) {
    setBounds(bounds);
    scrollCol = static_cast<int16_t>(std::max(0, std::min<int>(scrollCol, maxColumns - size.x)));
    scrollLine = std::max(0, std::min(scrollLine, lineCount - size.y));
    requestUpdate(updView);
}

void Editor::setState(uint16_t flag, bool enable) {
    View::setState(flag, enable);
    if (flag & sfActive) {
        for (View* companion : {static_cast<View*>(hScroll), static_cast<View*>(vScroll),
                                static_cast<View*>(posIndicator)}) {
            if (companion == nullptr) continue;
            if (enable)
                companion->show();
            else
                companion->hide();
        }
        refreshCommands();
    }
    if ((flag & sfExposed) && enable) unlockUpdates();
}

}  // namespace pelto
