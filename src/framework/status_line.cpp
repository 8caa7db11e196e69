/*
 * Picks one definition by help context, lays its keys out from the left and turns key presses and
 * clicks into commands. update compares the application's context with the last one seen and looks
 * up the definition again only when needed. Drawing, hit testing and the width calculation all go
 * through shownItems, so they agree on which keys are visible and where. Key presses go through
 * the definition's full list instead, so keys that are not shown work too.
 */
#include "framework/status_line.hpp"

#include <algorithm>

#include "framework/application.hpp"

namespace pelto {

StatusLine::StatusLine(const Rect& bounds, std::vector<StatusDef> defs)
    : View(bounds), defs_(std::move(defs)) {
    options |= ofPreProcess;
    eventMask |= evBroadcast;
    growMode = gfGrowLoY | gfGrowHiX | gfGrowHiY;
    findItems();
}

Palette StatusLine::getPalette() const {
    return "\x02\x03\x04\x05\x06\x07";
}

std::string StatusLine::hint(uint16_t) {
    return {};
}

void StatusLine::findItems() {
    // 0xFFFF means that update has not stored a context yet; without an application, context 0 is
    // looked up instead.
    uint16_t ctx = lastHelpCtx_ == 0xFFFF && Application::instance() == nullptr ? 0 : lastHelpCtx_;
    current_ = nullptr;
    for (const StatusDef& d : defs_) {
        if (ctx >= d.min && ctx <= d.max) {
            // Points into defs_, so that vector must not change while current_ is in use. The
            // first matching range wins when ranges overlap.
            current_ = &d;
            break;
        }
    }
}

void StatusLine::update() {
    Application* app = Application::instance();
    uint16_t ctx = app ? app->getHelpCtx() : 0;
    // Without a definition the lookup is repeated on every call, even when the context is the
    // same.
    if (ctx != lastHelpCtx_ || current_ == nullptr) {
        lastHelpCtx_ = ctx;
        findItems();
        drawView();
    }
}

std::vector<StatusLine::Shown> StatusLine::shownItems() const {
    std::vector<Shown> shown;
    if (current_ == nullptr) return shown;
    int x = 1;
    for (const StatusItem& item : current_->items) {
        if (item.text.empty()) continue;
        int len = cstrLength(item.text);
        // One cell must stay free at the right. In a width of 20, two keys of length 8 sit at
        // columns 1 and 11, and the second ends before column 19. The first key that does not fit
        // ends the list, even if a shorter one follows.
        if (x + len >= size.x) break;
        shown.push_back({x, len, &item});
        x += len + 2;
    }
    return shown;
}

int StatusLine::hintColumn(const std::vector<Shown>& shown) const {
    return shown.empty() ? 1 : shown.back().x + shown.back().length + 2;
}

int StatusLine::usedWidth() {
    const auto shown = shownItems();
    const int x = hintColumn(shown);
    std::string h = hint(lastHelpCtx_);
    if (!h.empty() && x + 2 < size.x) return std::min(size.x, x + 2 + static_cast<int>(h.size()));
    // hintColumn lies two cells past the last key, so taking 2 off gives that key's end.
    return shown.empty() ? 0 : x - 2;
}

void StatusLine::draw() {
    DrawBuffer b(size.x);
    uint8_t normal = getColor(1);
    b.moveChar(0, ' ', normal, size.x);
    const auto shown = shownItems();
    for (const Shown& s : shown) {
        bool enabled = commandEnabled(s.item->command);
        uint8_t attr = enabled ? normal : getColor(2);
        uint8_t hot = enabled ? getColor(3) : getColor(2);
        b.moveCStr(s.x, s.item->text, attr, hot);
    }
    const int x = hintColumn(shown);
    std::string h = hint(lastHelpCtx_);
    // The same test as in usedWidth; the two must stay alike for the reported width to match the
    // drawing.
    if (!h.empty() && x + 2 < size.x) {
        b.putChar(x, 0xB3);
        b.moveStr(x + 2, h, normal);
    }
    writeLine(0, 0, size.x, 1, b);
}

const StatusItem* StatusLine::itemAt(Point local) const {
    if (local.y != 0) return nullptr;
    for (const Shown& s : shownItems())
        if (local.x >= s.x && local.x < s.x + s.length) return s.item;
    return nullptr;
}

void StatusLine::handleEvent(Event& event) {
    View::handleEvent(event);
    if (current_ == nullptr) findItems();
    switch (event.what) {
        case evMouseDown: {
            const StatusItem* item = nullptr;
            do {
                Point p = makeLocal(event.mouse.where);
                // The item is looked up again on each move, so the one under the mouse at the last
                // move counts, and moving off the keys cancels the click.
                item = getExtent().contains(p) ? itemAt(p) : nullptr;
            } while (mouseEvent(event, evMouseMove));
            if (item && commandEnabled(item->command)) {
                // A click queues a new event through putEvent and ends the mouse event, whereas a
                // key press below is rewritten in place and carries on as the command.
                event = Event::command(item->command);
                putEvent(event);
            }
            clearEvent(event);
            drawView();
            break;
        }
        case evKeyDown:
            if (current_ == nullptr) break;
            // The first entry with this key wins, even when a later one binds it too.
            for (const StatusItem& item : current_->items) {
                if (item.keyCode == event.key.keyCode) {
                    // A disabled command leaves the key event as it was, and the search still ends
                    // here.
                    if (commandEnabled(item.command)) event = Event::command(item.command);
                    break;
                }
            }
            break;
        case evBroadcast:
            // The colours depend on which commands are enabled.
            if (event.message.command == cmdCommandSetChanged) drawView();
            break;
        default:
            break;
    }
}

}  // namespace pelto
