/*
 * Lays out a list of choices in columns, moves a focused item among the enabled ones and keeps the
 * result in one 16-bit value. Keys and mouse both go through moveTo() and press(); the subclasses
 * decide through mark(), press() and movedTo() what the value means. Check boxes treat it as a bit
 * set, radio buttons as an index that follows the focus. Drawing and hit testing share
 * columnWidth(), so a click lands on the item shown there.
 */
#include "framework/cluster.hpp"

#include <cstring>

#include "framework/dialog.hpp"
#include "platform/keys.hpp"

namespace pelto {

namespace {
constexpr int iconWidth = 5;  // " [X] " before the text
// One item for each bit of enableMask_; a shift by 32 or more would be undefined.
constexpr int maxItems = 32;
}  // namespace

Cluster::Cluster(const Rect& bounds, std::vector<std::string> items)
    : View(bounds), strings(std::move(items)) {
    options |= ofSelectable | ofFirstClick | ofPostProcess;
    state |= sfCursorVis;
}

Palette Cluster::getPalette() const {
    // Normal and focused text, the shortcut of each, disabled items.
    return "\x10\x11\x12\x12\x1F";
}

void Cluster::getData(void* record) {
    std::memcpy(record, &value, sizeof value);
}

void Cluster::setData(const void* record) {
    std::memcpy(&value, record, sizeof value);
    drawView();
}

// False for -1 too, so the result of itemAt() can be passed without a check.
bool Cluster::buttonState(int item) const {
    return item >= 0 && item < maxItems && ((enableMask_ >> item) & 1);
}

void Cluster::setButtonState(uint32_t mask, bool enable) {
    if (enable)
        enableMask_ |= mask;
    else
        enableMask_ &= ~mask;
    if (!buttonState(sel)) {
        // If the focused item was just disabled, the focus goes to the next enabled one, wrapping
        // at the end. With none left, sel stays.
        int next = enabledFrom(sel, 1, true);
        if (next >= 0) sel = next;
    }
    // With every item disabled Tab passes the cluster by.
    if (enabledFrom(0, 1, false) < 0)
        options &= ~ofSelectable;
    else
        options |= ofSelectable;
    drawView();
}

// Tries at most n places, so it ends even when every item is disabled, and with no items it never
// reaches the modulo. Wrapping copes with negative places: with n = 5, -1 becomes 4. Without
// wrapping, the first place outside the list ends the search.
int Cluster::enabledFrom(int item, int step, bool wrap) const {
    int n = itemCount();
    for (int i = 0; i < n; ++i) {
        int k = item + i * step;
        if (wrap) k = ((k % n) + n) % n;
        if (k < 0 || k >= n) return -1;
        if (buttonState(k)) return k;
    }
    return -1;
}

int Cluster::columnWidth(int column) const {
    int widest = 0;
    // The last column may be only partly filled, hence the second bound.
    for (int i = column * rows(); i < std::min((column + 1) * rows(), itemCount()); ++i)
        widest = std::max(widest, cstrLength(strings[static_cast<size_t>(i)]));
    return widest + iconWidth + 1;
}

int Cluster::columnX(int item) const {
    int x = 0;
    for (int c = 0; c < item / rows(); ++c) x += columnWidth(c);
    return x;
}

// Items count down the columns: with 3 rows, row 2 of column 1 is item 5. If there are only 5
// items, that cell is empty and gives -1.
int Cluster::itemAt(Point p) const {
    if (p.y < 0 || p.y >= rows() || p.x < 0) return -1;
    int x = 0;
    for (int c = 0; c * rows() < itemCount(); ++c) {
        int w = columnWidth(c);
        if (p.x < x + w) {
            int item = c * rows() + p.y;
            return item < itemCount() ? item : -1;
        }
        x += w;
    }
    return -1;
}

void Cluster::drawMultiBox(std::string_view icon, uint8_t markChar) {
    bool focused = state & sfFocused;
    uint16_t normal = getColorPair(0x0301);
    uint16_t selected = getColorPair(0x0402);
    uint8_t disabled = getColor(5);
    DrawBuffer b(size.x);
    for (int y = 0; y < size.y; ++y) {
        b.moveChar(0, ' ', static_cast<uint8_t>(normal & 0xFF), size.x);
        // Stepping by rows() visits the items that share this screen row, one per column.
        for (int item = y; item < itemCount(); item += rows()) {
            uint16_t colours = (item == sel && focused) ? selected : normal;
            if (!buttonState(item)) colours = static_cast<uint16_t>(disabled | (disabled << 8));
            auto text = static_cast<uint8_t>(colours & 0xFF);
            int x = columnX(item);
            b.moveStr(x, icon, text);
            // Column 2 is the middle of the five icon cells; the cursor is put there as well.
            if (mark(item)) b.putChar(x + 2, markChar);
            b.moveCStr(x + iconWidth, strings[static_cast<size_t>(item)], text,
                       static_cast<uint8_t>(colours >> 8));
        }
        writeLine(0, y, size.x, 1, b);
    }
    setCursor(columnX(sel) + 2, sel % rows());
}

void Cluster::setState(uint16_t flag, bool enable) {
    View::setState(flag, enable);
    if (flag & (sfSelected | sfFocused | sfActive)) drawView();
}

// Takes -1 from enabledFrom() as "stay". movedTo() runs before the redraw so that a value it
// changes is already shown.
void Cluster::moveTo(int item) {
    if (item < 0 || item == sel) return;
    sel = item;
    movedTo(sel);
    drawView();
}

bool Cluster::handleKey(Event& event) {
    if (state & sfFocused) {
        switch (event.key.keyCode) {
            case kb::up:
                moveTo(enabledFrom(sel - 1, -1, true));
                return true;
            case kb::down:
                moveTo(enabledFrom(sel + 1, 1, true));
                return true;
            case kb::left:
                // A step of rows() keeps the row and changes the column. At the outer columns
                // nothing moves, but the key still counts as used.
                moveTo(enabledFrom(sel - rows(), -rows(), false));
                return true;
            case kb::right:
                moveTo(enabledFrom(sel + rows(), rows(), false));
                return true;
            default:
                break;
        }
        if (event.key.charCode() == ' ') {
            if (buttonState(sel)) press(sel);
            drawView();
            return true;
        }
    }
    bool plain = plainHotKeyAllowed(*this);
    for (int i = 0; i < itemCount(); ++i) {
        if (!buttonState(i) || !isHotKey(event, strings[static_cast<size_t>(i)], plain)) continue;
        // When the focus cannot be taken, the key is used up without pressing the item.
        if (!focus()) return true;
        moveTo(i);
        press(i);
        drawView();
        return true;
    }
    return false;
}

void Cluster::handleEvent(Event& event) {
    View::handleEvent(event);
    if (event.what == evMouseDown) {
        int item = itemAt(makeLocal(event.mouse.where));
        if (buttonState(item)) {
            moveTo(item);
            // The empty loop follows the drag; afterwards event holds the position where it ended.
            while (mouseEvent(event, evMouseMove)) {
            }
            // Pressed only when released on the same item.
            if (itemAt(makeLocal(event.mouse.where)) == item) {
                press(item);
                drawView();
            }
        }
        clearEvent(event);
    } else if (event.what == evKeyDown) {
        if (handleKey(event)) clearEvent(event);
    }
}

// --- CheckBoxes

void CheckBoxes::draw() {
    drawMultiBox(" [ ] ", 'X');
}

bool CheckBoxes::mark(int item) const {
    // The value has 16 bits, so items from 16 on never show a mark. A value of 5 marks items 0 and
    // 2.
    return item < 16 && ((value >> item) & 1);
}

void CheckBoxes::press(int item) {
    // Toggles one bit: with value 5, pressing item 2 leaves 1.
    if (item < 16) value ^= static_cast<uint16_t>(1u << item);
}

// --- RadioButtons

void RadioButtons::draw() {
    drawMultiBox(" ( ) ", 0x07);
}

bool RadioButtons::mark(int item) const {
    return item == value;
}

void RadioButtons::press(int item) {
    value = static_cast<uint16_t>(item);
}

void RadioButtons::movedTo(int item) {
    value = static_cast<uint16_t>(item);
}

void RadioButtons::setData(const void* record) {
    Cluster::setData(record);
    sel = value;
    // The base class has already drawn with the old sel, so the moved focus needs a second draw.
    drawView();
}

}  // namespace pelto
