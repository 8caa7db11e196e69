#include "editor/editor.hpp"

#include <algorithm>
#include <string>

#include "editor/editor_indicator.hpp"
#include "editor/line_cells.hpp"
#include "editor/long_scroll_bar.hpp"
#include "editor/word_letters.hpp"

namespace pelto {

Editor* clipboardEditor = nullptr;

namespace {

constexpr char quoteChar = '>';
// A quote sign counts within the first seven characters of a line; a later one does not change the
// colour.
constexpr int quoteTestLength = 7;
constexpr uint8_t headerMark = 1;

// Palette entries of the editor.
constexpr uint8_t normalEntry = 1;
constexpr uint8_t selectedEntry = 2;
constexpr uint8_t quoteEntry = 3;
constexpr uint8_t headerEntry = 4;
constexpr uint8_t unknownWordEntry = 5;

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
    eventMask = evMouseDown | evMouseWheel | evKeyDown | evPaste | evCommand | evBroadcast;
    showCursor();
}

Palette Editor::getPalette() const {
    return "\x06\x07\x09\x0A\x0B";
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
    hiddenMark_ = hiddenMarkStart();
    paintLines(0, size.y, paintPos);
}

void Editor::paintLines(int32_t row, int32_t count, TextPos pos) {
    const int width = std::max<int>(size.x, 0);
    DrawBuffer cells(width);
    char head[quoteTestLength];
    const uint8_t selected = getColor(selectedEntry);
    TextPos lineStart = startOfLine(pos);
    const TextPos headerEnd = headerBlockEnd();
    const CommentLines comments = commentLines();
    for (; count > 0; --count, ++row) {
        const TextPos lineEnd = endOfLine(pos);
        const int32_t len = lineStart < lineEnd ? lineEnd - lineStart : 0;
        uint8_t entry = normalEntry;
        if (lineStart < textLength && len > 0) {
            const int32_t headLength =
                copyOut(head, lineStart, lineStart + std::min<int32_t>(len, quoteTestLength) - 1);
            if (std::find(head, head + headLength, quoteChar) != head + headLength)
                entry = quoteEntry;
            // A header line stays a header line even with ">" in it; so does a comment line.
            if (static_cast<uint8_t>(head[0]) == headerMark || lineStart < headerEnd ||
                comments.holds(*this, lineStart))
                entry = headerEntry;
        }
        cells.moveChar(0, ' ', getColor(entry), width);
        if (lineStart < textLength) paintText(cells, lineStart, lineEnd, selected);
        writeCells(0, row, cells.data(), width);
        pos = lineAfter(pos);
        lineStart = pos;
    }
}

void Editor::paintText(DrawBuffer& cells, TextPos lineStart, TextPos lineEnd, uint8_t selected) {
    const int width = cells.width();
    // A selection running past the line end marks the rest of the row.
    if (markStart < markEnd && markStart <= lineEnd && markEnd > lineEnd) {
        const int32_t endColumn = columnOf(lineStart, lineEnd) - scrollCol;
        for (int x = std::max(endColumn, 0); x < width; ++x) cells.putAttribute(x, selected);
    }
    // Only the columns in sight are read, however long the line is.
    LineCells line(*this, lineStart, lineEnd);
    line.stepToColumn(scrollCol);
    if (!holdsForeign()) {
        const TextPos first = line.pos();
        const TextPos last = std::min<TextPos>(lineEnd, first + width);
        if (first < last) {
            std::string shown(static_cast<size_t>(last - first), ' ');
            copyOut(shown.data(), first, last - 1);
            for (TextPos p = first; p < last; ++p)
                cells.putChar(p - first, static_cast<uint8_t>(shown[p - first]));
            for (TextPos p = std::max(first, markStart); p < std::min(last, markEnd); ++p)
                cells.putAttribute(p - first, selected);
            paintWordMarks(cells, first, last);
        }
        return;
    }
    // Copies, as every cell written could otherwise change them for the compiler.
    const TextPos from = markStart;
    const TextPos to = markEnd;
    const int left = scrollCol;
    Cell* const row = cells.data();
    const WordMarks::Range* word = wordMarks.firstReaching(line.pos());
    const WordMarks::Range* const lastWord = wordMarks.end();
    const TextPos hidden = hiddenMark_;
    const uint8_t unknown = wordMarks.empty() ? 0 : getColor(unknownWordEntry);
    line.walk(left + width, [=, this, &word](TextPos pos, int32_t column, int cellCount,
                                             char32_t foreign, char32_t mark) {
        const int x = column - left;
        const bool marked = pos >= from && pos < to;
        while (word != lastWord && word->end <= pos) ++word;
        const bool unknownWord =
            !marked && word != lastWord && word->start <= pos && word->start != hidden;
        if (x < 0 || x + cellCount > width) {
            // A wide character cut by the view's edge stays blank.
            for (int i = std::max(x, 0); i < std::min(x + cellCount, width); ++i)
                row[i] = {' ', marked ? selected : row[i].attr, 0, 0};
            return;
        }
        const uint8_t byte = foreign != 0 ? foreignPlaceholder : charAt(pos);
        const auto attrOf = [&](const Cell& c) {
            return marked ? selected : unknownWord ? unknown : c.attr;
        };
        row[x] = {byte, attrOf(row[x]), foreign, mark, unknownWord};
        if (cellCount == 2) row[x + 1] = {' ', attrOf(row[x + 1]), wideRightHalf, 0, unknownWord};
    });
}

void Editor::paintWordMarks(DrawBuffer& cells, TextPos first, TextPos last) {
    if (wordMarks.empty()) return;
    const WordMarks::Range* word = wordMarks.firstReaching(first);
    // Most lines hold none.
    if (word == wordMarks.end() || word->start >= last) return;
    const uint8_t unknown = getColor(unknownWordEntry);
    const auto paint = [&](TextPos from, TextPos to) {
        for (TextPos p = from; p < to; ++p) {
            cells.putAttribute(p - first, unknown);
            cells.putUnderline(p - first);
        }
    };
    for (; word != wordMarks.end() && word->start < last; ++word) {
        if (word->start == hiddenMark_) continue;
        const TextPos from = std::max(first, word->start);
        const TextPos to = std::min(last, word->end);
        // The selection keeps its colour: only the parts before and behind it are painted.
        paint(from, std::min(to, markStart));
        paint(std::max(from, markEnd), to);
    }
}

TextPos Editor::hiddenMarkStart() const {
    const WordMarks::Range* word = wordMarks.rangeAt(cursor);
    return word != nullptr ? word->start : -1;
}

bool Editor::writesLettersOnly(TextPos pos, int32_t inserted) const {
    // More than a typed word is left to the checker.
    constexpr int32_t mostLetters = 64;
    if (inserted > mostLetters) return false;
    for (TextPos p = pos; p < pos + inserted; ++p)
        if (!isWordLetter(charAt(p))) return false;
    return charAt(pos + inserted) != foreignPlaceholder;
}

void Editor::textReplaced(TextPos pos, int32_t removed, int32_t inserted) {
    // Only a change that may be typing a word asks what it wrote.
    wordMarks.replaced(pos, removed, inserted,
                       wordMarks.mayWatch(pos, removed) && writesLettersOnly(pos, inserted));
}

// --- updates

void Editor::applyUpdate() {
    // Taken first: the scroll bars notify this view, which may request more while this runs.
    uint8_t flags = pendingUpdate;
    pendingUpdate = 0;
    if (flags == 0) return;
    // The cursor entered or left a marked word.
    if (hiddenMarkStart() != hiddenMark_) flags |= updView;
    setCursor(cursorCol - scrollCol, cursorLine - scrollLine);
    if (flags & updView)
        drawView();
    else if (flags & updLine)
        paintLines(cursorLine - scrollLine, 1, startOfLine(cursor));
    if (hScroll) hScroll->setParams(scrollCol, 0, horizontalBarEnd(), size.x / 2, 1);
    if (vScroll) vScroll->setParams(scrollLine, 0, lineCount - size.y, size.y - 1, 1);
    if (posIndicator) {
        posIndicator->setValue({cursorCol, cursorLine}, modified);
        posIndicator->setOverwriteMark(overwrite && !cursorShapeShown());
    }
    if (getState(sfActive)) refreshCommands();
}

// --- scrolling

void Editor::scrollView(int32_t column, int32_t line) {
    column = std::clamp<int32_t>(column, 0, lastScrollCol());
    // lineCount - size.y is negative for a text shorter than the view: 10 lines in 25 rows give
    // -15, which the outer max turns into 0. std::clamp would not do here, as it needs a lower
    // bound not above the upper one.
    line = std::max(0, std::min(line, lineCount - size.y));
    if (column == scrollCol && line == scrollLine) return;
    scrollCol = static_cast<int16_t>(column);
    scrollLine = line;
    requestUpdate(updView);
}

// Without centre the view moves just far enough: 80 columns wide at scrollCol 0 with the cursor in
// column 100, it goes to 21, putting the cursor in the last column. With centre the cursor's line
// goes to the middle row, as far as scrollView's limits permit.
void Editor::followCursor(bool centre) {
    if (centre) {
        scrollView(cursorCol - size.x + 1, cursorLine - size.y / 2);
        return;
    }
    scrollView(std::max<int32_t>(cursorCol - size.x + 1, std::min(scrollCol, cursorCol)),
               std::max(cursorLine - size.y + 1, std::min(scrollLine, cursorLine)));
}

int32_t Editor::lastScrollCol() const {
    // Even a view without width keeps scrollCol a 16-bit column.
    return std::max(0, maxColumns - std::max<int32_t>(size.x, 1));
}

int32_t Editor::horizontalBarEnd() const {
    // Across all 32,768 columns the thumb would hardly move for ordinary lines: the bar spans
    // 150 columns, and further only as far as the view has gone, always with room to go on.
    constexpr int32_t usualColumns = 150;
    // For a view 80 wide the end is 70 at scrollCol 0, and 140 at scrollCol 100, where half a
    // width is added. It does not exceed lastScrollCol.
    return std::min(lastScrollCol(),
                    std::max<int32_t>(usualColumns - size.x, scrollCol + size.x / 2));
}

// Looks at lines alone; the cursor may still be outside the visible columns.
bool Editor::cursorInView() const {
    return scrollLine <= cursorLine && cursorLine < scrollLine + size.y;
}

TextPos Editor::posAtMouse(Point where) {
    const Point p = makeLocal(where);
    // A point outside the view is taken as the nearest edge cell. The inner max keeps the range
    // valid for a view of size 0.
    const int x = std::clamp(p.x, 0, std::max(size.x - 1, 0));
    const int y = std::clamp(p.y, 0, std::max(size.y - 1, 0));
    // Counted from paintLine, so the result is right even if scrollLine has changed since the last
    // draw.
    return posAtColumn(moveLines(paintPos, y + scrollLine - paintLine),
                       static_cast<int16_t>(x + scrollCol));
}

void Editor::takeScrollBarValue(const LongScrollBar* bar) {
    // Only the bar that told: while the view sets both, the other may still hold its old value.
    if (bar == hScroll && hScroll->value != scrollCol) {
        scrollCol = static_cast<int16_t>(hScroll->value);
        requestUpdate(updView);
    }
    if (bar == vScroll && vScroll->value != scrollLine) {
        scrollLine = vScroll->value;
        requestUpdate(updView);
    }
}

// --- bounds and state

void Editor::changeBounds(const Rect& bounds) {
    setBounds(bounds);
    scrollCol = static_cast<int16_t>(std::clamp<int32_t>(scrollCol, 0, lastScrollCol()));
    // A taller view can leave the old position too far down: with 100 lines and scrollLine 90,
    // growing to 30 rows brings it back to 70.
    scrollLine = std::max(0, std::min(scrollLine, lineCount - size.y));
    // The next key lands at the cursor: the user must see it.
    if (getState(sfFocused)) followCursor(false);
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
        // Needed when losing the active state too, because applyUpdate refreshes the commands just
        // while the view is active.
        refreshCommands();
    }
    // The frame shows the mode where the cursor cannot.
    if (flag & sfCursorIns) requestUpdate(updCursor);
    if ((flag & sfExposed) && enable) unlockUpdates();
}

}  // namespace pelto
