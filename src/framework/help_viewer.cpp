/*
 * Shows help topics as scrollable text and moves between them by their cross references. showTopic
 * fetches a topic from the file, lays it out for the current width and resets selection and scroll
 * position; drawing, hit testing and selecting then work on that layout. Following a reference
 * looks up the topic's own list by the same index, which works because the layout keeps its order.
 * The scroll position lives both in delta and in the scroll bars: changes are pushed to the bars,
 * and theirs come back as broadcasts. The window owns the file that its viewer refers to.
 */
#include "framework/help_viewer.hpp"

#include <algorithm>

#include "framework/scroll_bar.hpp"
#include "platform/keys.hpp"

namespace pelto {

// ---------------------------------------------------------------- HelpViewer

HelpViewer::HelpViewer(const Rect& bounds, ScrollBar* hScrollBar, ScrollBar* vScrollBar,
                       HelpFile& file, uint16_t context)
    : View(bounds), hScrollBar_(hScrollBar), vScrollBar_(vScrollBar), file_(file) {
    options |= ofSelectable;
    growMode = gfGrowHiX | gfGrowHiY;
    // handleEvent needs both: the scroll bars report changes by broadcast, and the wheel has an
    // event type of its own.
    eventMask |= evBroadcast | evMouseWheel;
    showTopic(context);
}

Palette HelpViewer::getPalette() const {
    return "\x06\x07\x08";
}

void HelpViewer::draw() {
    uint8_t normal = getColor(1);
    for (int y = 0; y < size.y; ++y) {
        DrawBuffer b;
        b.moveChar(0, ' ', normal, size.x);
        // A row past the end of the text fails the test below and stays blank, as does a negative
        // sum, which becomes a huge unsigned value.
        auto line = static_cast<size_t>(delta.y + y);
        if (line < layout_.lines.size()) {
            const std::string& text = layout_.lines[line];
            if (static_cast<size_t>(delta.x) < text.size())
                b.moveStr(0, std::string_view(text).substr(static_cast<size_t>(delta.x)), normal);
            // References are painted over the text cell by cell, so one that is partly scrolled
            // out shows only its visible part. With delta.x 5, a reference at column 3 of length 4
            // skips x -2 and -1 and colours x 0 and 1.
            for (size_t i = 0; i < layout_.crossRefs.size(); ++i) {
                const HelpRefPlace& ref = layout_.crossRefs[i];
                if (ref.line != delta.y + y) continue;
                uint8_t attr = getColor(static_cast<int>(i) == selected_ ? 3 : 2);
                for (int c = 0; c < ref.length; ++c) {
                    int x = ref.column + c - delta.x;
                    auto at = static_cast<size_t>(ref.column + c);
                    if (x >= 0 && x < size.x && at < text.size())
                        b.moveChar(x, static_cast<uint8_t>(text[at]), attr, 1);
                }
            }
        }
        writeLine(0, y, size.x, 1, b);
    }
}

void HelpViewer::changeBounds(const Rect& bounds) {
    View::changeBounds(bounds);
    // The line breaks depend on the width, so the places of the references change with it;
    // scrollTo then brings the old position into the new range. The selection survives because the
    // order of references does not change.
    layout_ = topic_->layout(size.x);
    scrollTo(delta);
}

// Leaves the history alone; the callers decide whether the topic they leave is remembered. delta
// is reset before the bars are updated because they take their values from it.
void HelpViewer::showTopic(uint16_t context) {
    context_ = context;
    topic_ = file_.getTopic(context);
    layout_ = topic_->layout(size.x);
    selected_ = 0;
    delta = {0, 0};
    updateScrollBars();
    drawView();
}

void HelpViewer::switchToTopic(uint16_t context) {
    // Asking for the context already shown only resets its view and adds no history entry.
    if (context != context_) {
        history_.push_back(context_);
        if (history_.size() > historyLimit) history_.pop_front();
    }
    showTopic(context);
}

bool HelpViewer::previousTopic() {
    if (history_.empty()) return false;
    // The entry is taken off before it is shown and the topic left behind is not pushed, so
    // repeated calls walk back until the history is empty.
    uint16_t back = history_.back();
    history_.pop_back();
    showTopic(back);
    return true;
}

void HelpViewer::updateScrollBars() {
    // Each bar's range is the part of the text that does not fit: lines of up to 60 columns in a
    // view 46 wide give a maximum of 14. A page step is one less than the view, so one row or
    // column stays in sight, but at least 1.
    int width = 0;
    for (const std::string& line : layout_.lines)
        width = std::max(width, static_cast<int>(line.size()));
    int rows = static_cast<int>(layout_.lines.size());
    if (hScrollBar_)
        hScrollBar_->setParams(delta.x, 0, std::max(0, width - size.x), std::max(1, size.x - 1), 1);
    if (vScrollBar_)
        vScrollBar_->setParams(delta.y, 0, std::max(0, rows - size.y), std::max(1, size.y - 1), 1);
}

void HelpViewer::scrollTo(Point to) {
    delta = to;
    // The bars keep the value in range and report back; take their view of it.
    updateScrollBars();
    // An axis without a bar keeps the requested value as it is, so the caller must pass one in
    // range.
    if (hScrollBar_) delta.x = hScrollBar_->value;
    if (vScrollBar_) delta.y = vScrollBar_->value;
    drawView();
}

void HelpViewer::selectRef(int index) {
    int count = static_cast<int>(layout_.crossRefs.size());
    if (count == 0) return;
    // The second modulo makes a negative index wrap as well: with 3 references, -1 becomes 2 and 3
    // becomes 0.
    selected_ = (index % count + count) % count;
    const HelpRefPlace& ref = layout_.crossRefs[static_cast<size_t>(selected_)];
    Point to = delta;
    if (ref.line < to.y) to.y = ref.line;
    if (ref.line >= to.y + size.y) to.y = ref.line - size.y + 1;
    if (ref.column < to.x) to.x = ref.column;
    if (ref.column + ref.length > to.x + size.x) to.x = ref.column + ref.length - size.x;
    scrollTo(to);
}

void HelpViewer::followSelected() {
    // selected_ is 0 even in a topic without references, so the index must be checked here.
    if (selected_ < 0 || static_cast<size_t>(selected_) >= topic_->crossRefs.size()) return;
    switchToTopic(topic_->crossRefs[static_cast<size_t>(selected_)].context);
}

int HelpViewer::refAt(Point local) const {
    Point at = local + delta;
    for (size_t i = 0; i < layout_.crossRefs.size(); ++i) {
        const HelpRefPlace& ref = layout_.crossRefs[i];
        if (ref.line == at.y && at.x >= ref.column && at.x < ref.column + ref.length)
            return static_cast<int>(i);
    }
    return -1;
}

void HelpViewer::handleEvent(Event& event) {
    View::handleEvent(event);
    switch (event.what) {
        case evKeyDown:
            switch (event.key.keyCode) {
                case kb::tab:
                    selectRef(selected_ + 1);
                    break;
                case kb::shiftTab:
                    selectRef(selected_ - 1);
                    break;
                case kb::enter:
                    followSelected();
                    break;
                default:
                    // Leaves the event uncleared, so that other views can still use the key.
                    return;
            }
            clearEvent(event);
            break;
        case evMouseDown: {
            int ref = refAt(makeLocal(event.mouse.where));
            if (ref >= 0) {
                selectRef(ref);
                if (event.mouse.doubleClick) followSelected();
            }
            clearEvent(event);
            break;
        }
        case evMouseWheel: {
            // Clamped here because scrollTo relies on a bar for its limits and there may be none.
            const int lastTop = std::max(0, static_cast<int>(layout_.lines.size()) - size.y);
            scrollTo({delta.x, std::clamp(delta.y + event.mouse.wheel * wheelLines, 0, lastTop)});
            clearEvent(event);
            break;
        }
        case evBroadcast:
            if (event.message.command == cmdScrollBarChanged &&
                (event.message.infoPtr == hScrollBar_ || event.message.infoPtr == vScrollBar_)) {
                Point to{hScrollBar_ ? hScrollBar_->value : delta.x,
                         vScrollBar_ ? vScrollBar_->value : delta.y};
                // The bars also report values that scrollTo has just set; an unchanged position
                // needs no redraw.
                if (to != delta) {
                    delta = to;
                    drawView();
                }
            }
            break;
        default:
            break;
    }
}

// ---------------------------------------------------------------- HelpWindow

HelpWindow::HelpWindow(std::unique_ptr<HelpFile> file, uint16_t context, std::string palette,
                       HelpCommands commands)
    : Window(Rect(0, 0, 50, 18), "Hilfe", 0),
      file_(std::move(file)),
      palette_(std::move(palette)),
      commands_(commands) {
    options |= ofCentered;
    helpCtx = hcHelpWindow;
    Rect r = getExtent();
    // The bars are made first because the viewer takes pointers to them. They lie on the frame's
    // bottom row and right column.
    auto* h = add(std::make_unique<ScrollBar>(Rect(2, r.b.y - 1, r.b.x - 2, r.b.y)));
    auto* v = add(std::make_unique<ScrollBar>(Rect(r.b.x - 1, 1, r.b.x, r.b.y - 1)));
    h->handleKeys();
    v->handleKeys();
    h->growMode = gfGrowLoY | gfGrowHiX | gfGrowHiY;
    v->growMode = gfGrowLoX | gfGrowHiX | gfGrowHiY;
    // Leaves 46 by 16 cells of the 50 by 18 window for the viewer.
    r.grow(-2, -1);
    viewer = add(std::make_unique<HelpViewer>(r, h, v, *file_, context));
}

Palette HelpWindow::getPalette() const {
    return palette_;
}

void HelpWindow::handleEvent(Event& event) {
    Window::handleEvent(event);
    if (event.what == evKeyDown && event.key.keyCode == kb::esc) {
        // Esc becomes the close command and goes through Window again, so it closes the same way
        // as that command does.
        event = Event::command(cmdClose);
        Window::handleEvent(event);
    } else if (event.what == evCommand) {
        uint16_t command = event.message.command;
        // 0 stands for a command the program has not set, so it must not match.
        if (command == commands_.index && command != 0) {
            viewer->switchToTopic(0);
            clearEvent(event);
        } else if (command == commands_.previous && command != 0) {
            viewer->previousTopic();
            clearEvent(event);
        }
    }
}

}  // namespace pelto
