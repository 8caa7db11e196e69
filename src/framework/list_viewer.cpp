/*
 * Keeps a scrolling list's focused item, its first visible row and an optional scroll bar in step.
 * Keys, mouse tracking and bar broadcasts end in focusItem, which clamps the index, scrolls it
 * into view, updates the bar and redraws. The wheel moves topItem alone, so the focused item can
 * be out of sight until the next focus change. ListBox supplies the strings from a list it only
 * points to, and a new list or size has to go through setRange so that focus and scroll position
 * fit it.
 */
#include "framework/list_viewer.hpp"

#include <algorithm>
#include <cstring>

#include "framework/group.hpp"
#include "framework/scroll_bar.hpp"
#include "platform/keys.hpp"

namespace pelto {

ListViewer::ListViewer(const Rect& bounds, ScrollBar* aScrollBar)
    : View(bounds), vScrollBar(aScrollBar) {
    options |= ofSelectable | ofFirstClick;
    eventMask |= evBroadcast | evMouseWheel;
    updateScrollBar();
}

Palette ListViewer::getPalette() const {
    // Text while focused, text otherwise, focused item, selected item, divider.
    return "\x1A\x1A\x1B\x1C\x1D";
}

std::string ListViewer::getText(int, int) const {
    return {};
}

// The bar's value is an item index, not a row offset: 20 items in 5 rows give a range of 0 to 19
// and a page step of 4. An empty list gives 0 to 0.
void ListViewer::updateScrollBar() {
    if (vScrollBar)
        vScrollBar->setParams(focused, 0, std::max(range - 1, 0), std::max(size.y - 1, 1), 1);
}

void ListViewer::setRange(int count) {
    range = std::max(count, 0);
    // The new range must be in place before these clamps. Shrinking from 20 to 8 items in 5 rows
    // turns focused 15 into 7 and topItem 12 into 3.
    focused = std::clamp(focused, 0, std::max(range - 1, 0));
    topItem = std::clamp(topItem, 0, std::max(range - size.y, 0));
    updateScrollBar();
    focusItem(focused);
    drawView();
}

// Scrolls no further than needed: with topItem 0 and 5 rows, item 7 makes topItem 3. An empty list
// keeps focus 0.
void ListViewer::focusItem(int item) {
    item = std::clamp(item, 0, std::max(range - 1, 0));
    focused = item;
    if (item < topItem)
        topItem = item;
    else if (item >= topItem + size.y)
        topItem = item - size.y + 1;
    // focused already equals item here, so a change broadcast from the bar fails the comparison in
    // handleEvent and does not come back.
    if (vScrollBar) vScrollBar->setValue(item);
    drawView();
}

bool ListViewer::selectItem(int /*item*/) {
    return message(owner, evBroadcast, cmdListItemSelected, this) != nullptr;
}

void ListViewer::drawItem(DrawBuffer& b, int item, int x, int width) const {
    b.moveStr(x, getText(item, width), 0);
}

void ListViewer::draw() {
    bool active = state & sfFocused;
    uint8_t normal = getColor(active ? 1 : 2);
    uint8_t focusedColour = getColor(3);
    uint8_t selectedColour = getColor(4);
    DrawBuffer b(size.x);
    for (int y = 0; y < size.y; ++y) {
        int item = topItem + y;
        uint8_t colour = normal;
        b.moveChar(0, ' ', normal, size.x);
        if (item < range) {
            // Without the input focus, the focused item falls through to isSelected, whose default
            // keeps it marked in the selected colour.
            if (active && item == focused)
                colour = focusedColour;
            else if (isSelected(item))
                colour = selectedColour;
            b.moveChar(0, ' ', colour, size.x);
            drawItem(b, item, 1, size.x - 1);
        }
        writeLine(0, y, size.x, 1, b);
    }
}

void ListViewer::setState(uint16_t flag, bool enable) {
    View::setState(flag, enable);
    if (flag & (sfSelected | sfFocused | sfActive)) drawView();
}

void ListViewer::changeBounds(const Rect& bounds) {
    View::changeBounds(bounds);
    updateScrollBar();
}

// Returns whether the key was used up. Targets may lie outside the list, since focusItem clamps
// them.
bool ListViewer::handleKey(Event& event) {
    int page = std::max(size.y, 1);
    int target;
    switch (event.key.keyCode) {
        case kb::up:
            target = focused - 1;
            break;
        case kb::down:
            target = focused + 1;
            break;
        case kb::pgUp:
        case kb::pgDn: {
            // A page turns the view with the focus, so the focused row stays where it is.
            int delta = event.key.keyCode == kb::pgDn ? page : -page;
            // With 12 items, 5 rows, topItem 6 and focus 8, PgDn stops topItem at 7 and the focus
            // at 11.
            topItem = std::clamp(topItem + delta, 0, std::max(range - page, 0));
            target = focused + delta;
            break;
        }
        case kb::home:
            target = topItem;
            break;
        case kb::end:
            target = topItem + page - 1;
            break;
        case kb::ctrlPgUp:
            target = 0;
            break;
        case kb::ctrlPgDn:
            target = range - 1;
            break;
        case kb::enter:
            // False for an empty list or when nobody acts, which leaves Enter uncleared for other
            // views.
            return range > 0 && selectItem(focused);
        default:
            if (event.key.charCode() != ' ') return false;
            if (range > 0) selectItem(focused);
            return true;
    }
    focusItem(target);
    return true;
}

// The press itself is handled before waiting for more events. Blank rows after the last item leave
// the focus alone.
void ListViewer::trackMouse(Event& event) {
    do {
        int y = makeLocal(event.mouse.where).y;
        // Above or below the list the focus keeps moving while the button is held.
        if (y < 0)
            focusItem(focused - 1);
        else if (y >= size.y)
            focusItem(focused + 1);
        else if (topItem + y < range)
            focusItem(topItem + y);
    } while (mouseEvent(event, evMouseMove | evMouseAuto));
}

void ListViewer::handleEvent(Event& event) {
    View::handleEvent(event);
    switch (event.what) {
        case evMouseDown: {
            int item = topItem + makeLocal(event.mouse.where).y;
            if (event.mouse.doubleClick && item == focused && item < range)
                selectItem(focused);
            else
                trackMouse(event);
            clearEvent(event);
            break;
        }
        case evMouseWheel:
            // The focus stays on its item, in sight or not.
            topItem = std::clamp(topItem + event.mouse.wheel * wheelLines, 0,
                                 std::max(range - size.y, 0));
            // Calling focusItem here would scroll straight back to the focused item.
            drawView();
            clearEvent(event);
            break;
        case evKeyDown:
            if ((state & sfFocused) && handleKey(event)) clearEvent(event);
            break;
        case evBroadcast:
            if (vScrollBar && event.message.infoPtr == vScrollBar &&
                event.message.command == cmdScrollBarChanged && vScrollBar->value != focused)
                focusItem(vScrollBar->value);
            break;
        default:
            break;
    }
}

// --- ListBox

ListBox::ListBox(const Rect& bounds, ScrollBar* aScrollBar) : ListViewer(bounds, aScrollBar) {}

std::string ListBox::getText(int item, int maxLen) const {
    // A negative maxLen must become 0 before the cast, or it would turn into a huge length.
    if (items_ == nullptr || item < 0 || item >= static_cast<int>(items_->size())) return {};
    return (*items_)[static_cast<size_t>(item)].substr(0, static_cast<size_t>(std::max(maxLen, 0)));
}

// Only the pointer is kept, so the list must outlive its use here; call this again after its
// length changes.
void ListBox::newList(const std::vector<std::string>* items) {
    items_ = items;
    focused = 0;
    topItem = 0;
    setRange(items_ ? static_cast<int>(items_->size()) : 0);
}

void ListBox::getData(void* record) {
    ListBoxRecord r{items_, static_cast<uint16_t>(focused)};
    std::memcpy(record, &r, sizeof r);
}

void ListBox::setData(const void* record) {
    ListBoxRecord r;
    std::memcpy(&r, record, sizeof r);
    // The range must be set first, as focusItem clamps against it: a stored focus of 9 in a list
    // of 4 becomes 3.
    newList(r.items);
    focusItem(r.focused);
}

}  // namespace pelto
