/*
 * Lets the user pick an earlier input for an input line from a modal drop-down list. The button
 * view builds the window, preselects the entry equal to the line's text and runs the window
 * through its owner; the list ends that run with cmdOK, and the button copies the chosen entry
 * back into the line. The texts live in the shared history block, and characters CP437 lacks are
 * looked up separately by list id and stored text.
 */
#include "framework/history_view.hpp"

#include <memory>
#include <string>

#include "framework/cluster_drawing.hpp"
#include "framework/foreign_history.hpp"
#include "framework/group.hpp"
#include "framework/history_block.hpp"
#include "framework/input_line.hpp"
#include "framework/scroll_bar.hpp"
#include "platform/keys.hpp"
#include "platform/transliteration.hpp"

namespace pelto {

// --- HistoryViewer

HistoryViewer::HistoryViewer(const Rect& bounds, ScrollBar* bar, uint8_t id)
    : ListViewer(bounds, bar), historyId(id) {
    // The item count is taken once here, so the list has to be built after the entries it should
    // show are in the block.
    setRange(historyBlock().count(historyId));
}

Palette HistoryViewer::getPalette() const {
    // The window's text entry for the list, its selected entry for the focused item.
    return "\x06\x06\x07\x06\x06";
}

std::string HistoryViewer::getText(int item, int maxLen) const {
    return historyBlock()
        .entry(historyId, item)
        .substr(0, static_cast<size_t>(std::max(maxLen, 0)));
}

void HistoryViewer::drawItem(DrawBuffer& b, int item, int x, int width) const {
    const ForeignEntry* entry = foreignEntry(historyId, historyBlock().entry(historyId, item));
    if (entry == nullptr) {
        ListViewer::drawItem(b, item, x, width);
        return;
    }
    // Draws by cluster because one character may take more than one cell. A cluster that doesn't
    // fit whole in the remaining width ends the row.
    for (const TextCluster& c : clustersOf(entry->text, entry->foreign)) {
        if (c.cells > width) break;
        putCluster(b, x, c, static_cast<uint8_t>(entry->text[static_cast<size_t>(c.pos)]));
        x += c.cells;
        width -= c.cells;
    }
}

bool HistoryViewer::selectItem(int) {
    endModal(cmdOK);
    return true;
}

// --- HistoryWindow

HistoryWindow::HistoryWindow(const Rect& bounds, uint8_t historyId) : Window(bounds, "", 0) {
    flags = wfClose;
    Rect r = getExtent();
    // The bar takes the right frame column without its corners, so it is placed before r shrinks
    // to the inside of the frame for the list.
    auto* bar = add(std::make_unique<ScrollBar>(Rect(r.b.x - 1, 1, r.b.x, r.b.y - 1)));
    r.grow(-1, -1);
    viewer = add(std::make_unique<HistoryViewer>(r, bar, historyId));
}

Palette HistoryWindow::getPalette() const {
    // Frame passive, active and icons; scroll bar page and icons; list text and focused entry.
    return "\x13\x13\x15\x18\x19\x13\x14";
}

std::string HistoryWindow::getSelection() const {
    // An empty list still has a focused index, so the range is tested before an entry is asked
    // for.
    return viewer->range > 0 ? viewer->getText(viewer->focused, 255) : std::string();
}

void HistoryWindow::handleEvent(Event& event) {
    // Clicks outside are caught before the base class sees them. Esc is tested after it, so it
    // cancels only if the window and its children left the key unhandled.
    if (event.what == evMouseDown && !containsMouse(event)) {
        endModal(cmdCancel);
        clearEvent(event);
        return;
    }
    Window::handleEvent(event);
    if (event.what == evKeyDown && event.key.keyCode == kb::esc) {
        endModal(cmdCancel);
        clearEvent(event);
    }
}

// --- HistoryView

HistoryView::HistoryView(const Rect& bounds, InputLine* aLink, uint8_t id)
    : View(bounds), link(aLink), historyId(id) {
    options |= ofPostProcess;
    eventMask |= evBroadcast;
}

Palette HistoryView::getPalette() const {
    // The arrow, the sides.
    return "\x16\x17";
}

void HistoryView::draw() {
    DrawBuffer b(size.x);
    uint8_t sides = getColor(2);
    b.moveChar(0, 0xDE, sides, size.x);
    b.moveChar(1, 0x19, getColor(1), std::max(size.x - 2, 0));
    b.moveChar(size.x - 1, 0xDD, sides, 1);
    writeLine(0, 0, size.x, size.y, b);
}

void HistoryView::openList() {
    if (link == nullptr || owner == nullptr || !link->focus()) return;
    // Over the line and the rows below it, inside the dialog's frame.
    Rect line = link->getBounds();
    // A line at columns 10 to 30 in row 5 gives columns 9 to 31 and rows 4 to 13. Cutting one row
    // after the intersection leaves rows 4 to 12, and keeps the owner's bottom frame row free when
    // the owner is too short.
    Rect r(line.a.x - 1, line.a.y - 1, line.b.x + 1, line.b.y + 7);
    r.intersect(owner->getExtent());
    r.b.y -= 1;
    auto window = std::make_unique<HistoryWindow>(r, historyId);
    HistoryViewer* viewer = window->viewer;
    const std::string shown = link->textWithStandIns();
    for (int i = 0; i < viewer->range; ++i)
        if (viewer->getText(i, 255) == shown) viewer->focusItem(i);
    // The window stays owned here during the modal run, so its selection can still be read
    // afterwards. OK on an empty list changes nothing.
    if (owner->execView(window.get()) == cmdOK && viewer->range > 0) {
        const std::string selection = window->getSelection();
        if (const ForeignEntry* entry = foreignEntry(historyId, selection))
            link->setText(entry->text, entry->foreign);
        else
            link->setText(selection);
        link->drawView();
    }
}

void HistoryView::handleEvent(Event& event) {
    View::handleEvent(event);
    if (event.what == evMouseDown) {
        openList();
        clearEvent(event);
    } else if (event.what == evKeyDown && event.key.keyCode == kb::down && link &&
               link->getState(sfFocused)) {
        openList();
        clearEvent(event);
    } else if (event.what == evBroadcast && event.message.command == cmdRecordHistory && link) {
        // The broadcast is not cleared, so other views can react to it too. An empty line adds
        // nothing, as the block ignores empty texts.
        historyBlock().add(historyId,
                           rememberForeignEntry(historyId, link->text(), link->foreign()));
    }
}

}  // namespace pelto
