/*
 * Runs the program's event loop at the root of the view tree. getEvent() hands out queued events
 * first and otherwise waits on the terminal and translates its input; the status line gets key
 * presses and its own clicks before handleEvent() passes the event down the tree and serves
 * commands left over. waitFor() and lookBetweenWork() read the same terminal during other work and
 * queue what they do not take, so the loop finds it later in order. Views given to destroyLater()
 * live until the outermost handleEvent() ends.
 */
#include "framework/application.hpp"

#include <sched.h>

#include <thread>
#include <utility>
#include <vector>

#include "framework/desktop.hpp"
#include "framework/menu_view.hpp"
#include "framework/status_line.hpp"
#include "framework/window.hpp"
#include "platform/keys.hpp"
#include "platform/signals.hpp"

namespace pelto {

namespace {
Application* theApplication = nullptr;
}

Application::Application(Terminal& terminal)
    : Group(Rect({0, 0}, terminal.size())), terminal_(terminal) {
    theApplication = this;
    // Every command starts enabled; views disable what they cannot serve.
    currentCommands() = CommandSet::all();
    // The window commands wait for a window to be selected.
    currentCommands().remove(CommandSet{cmdZoom, cmdClose, cmdResize, cmdNext, cmdPrev});
    // The set was filled directly above, so no change is left to announce; getEvent() broadcasts
    // cmdCommandSetChanged when this flag is set.
    commandSetChanged() = false;
    state = sfVisible | sfSelected | sfFocused | sfModal | sfExposed | sfActive;
    options = 0;
    // Needs size, which the Group constructor has set. The first and last rows stay free for the
    // bars: on an 80 by 25 screen the desktop covers rows 1 to 23.
    setDesktop(std::make_unique<Desktop>(Rect(0, 1, size.x, size.y - 1)));
}

Application::~Application() {
    // Closed views go while instance() still finds this object, in case their destructors ask for
    // it.
    graveyard_.clear();
    // Another Application may have taken the pointer over since; it must then stay.
    if (theApplication == this) theApplication = nullptr;
}

Application* Application::instance() {
    return theApplication;
}

void Application::setMenuBar(std::unique_ptr<MenuBar> bar) {
    if (menuBar) remove(menuBar);
    bar->growMode = gfGrowHiX;
    bar->options |= ofPreProcess;
    menuBar = add(std::move(bar));
}

void Application::setStatusLine(std::unique_ptr<StatusLine> line) {
    if (statusLine) remove(statusLine);
    // Top and bottom edge both follow the bottom of the screen, so the line moves with it and
    // keeps its height.
    line->growMode = gfGrowLoY | gfGrowHiX | gfGrowHiY;
    line->options |= ofPreProcess;
    statusLine = add(std::move(line));
}

void Application::setDesktop(std::unique_ptr<Desktop> desk) {
    if (desktop) remove(desktop);
    desk->growMode = gfGrowHiX | gfGrowHiY;
    desktop = add(std::move(desk));
    // The desktop lies behind the bars so it never covers them.
    moveBehind(desktop, nullptr);
}

uint16_t Application::run() {
    redrawAll();
    return execute();
}

Palette Application::getPalette() const {
    return palette_;
}

// Stores the palette without drawing; the caller follows with redrawAll() to show it everywhere.
void Application::setPalette(std::string palette) {
    palette_ = std::move(palette);
}

void Application::redrawAll() {
    terminal_.invalidate();
    drawView();
}

void Application::suspend() {
    terminal_.suspend();
}

void Application::resume() {
    terminal_.resume();
    redrawAll();
}

void Application::putEvent(const Event& event) {
    pending_.push_back(event);
}

// A view handed over outside any handler stays in graveyard_ until the next handleEvent() ends or
// the application is destroyed. Null is ignored.
void Application::destroyLater(std::unique_ptr<View> view) {
    if (view) graveyard_.push_back(std::move(view));
}

// Follows the chain of current views down to the innermost one and places the terminal cursor
// there. Whenever a check fails, control falls through to the end and the cursor is hidden.
void Application::updateCursor() {
    View* v = this;
    while (auto* g = dynamic_cast<Group*>(v)) {
        if (g->current == nullptr) break;
        v = g->current;
    }
    if (v != this && (v->state & (sfCursorVis | sfFocused)) == (sfCursorVis | sfFocused) &&
        v->getExtent().contains(v->cursor)) {
        // The cursor shows only where the view itself is visible.
        Point global = v->makeGlobal(v->cursor);
        bool visible = true;
        // Climbs from the view to the root. At each level the siblings listed before p count as
        // lying in front of it, and the owner's extent clips, so a cursor covered or cut off at
        // one level is hidden.
        for (View* p = v; p && p->owner; p = p->owner) {
            Point inOwner = p->owner->makeLocal(global);
            for (View* s : p->owner->children()) {
                if (s == p) break;
                if ((s->state & sfVisible) && s->getBounds().contains(inOwner)) visible = false;
            }
            if (!p->owner->getExtent().contains(inOwner)) visible = false;
        }
        if (visible) {
            terminal_.setCursor(
                global, (v->state & sfCursorIns) ? CursorShape::block : CursorShape::underline);
            return;
        }
    }
    terminal_.setCursor({0, 0}, CursorShape::hidden);
}

bool Application::translateTerminalEvent(const TerminalEvent& in, Event& out) {
    auto now = std::chrono::steady_clock::now();
    out = Event{};
    out.shiftState = in.shiftState;
    lastShift_ = in.shiftState;
    switch (in.kind) {
        case TerminalEvent::Kind::key:
            out.what = evKeyDown;
            out.key.keyCode = in.keyCode;
            out.key.foreign = in.foreign;
            return true;
        case TerminalEvent::Kind::mouseDown:
            out.what = evMouseDown;
            out.mouse.where = in.where;
            out.mouse.buttons = in.buttons;
            // Must be worked out before lastPress_ changes below. With the default 400 ms, presses
            // in one cell at 0, 300 and 600 ms give single, double, single: the second empties
            // lastPress_, so the third has nothing to pair with.
            out.mouse.doubleClick = in.buttons == lastPressButtons_ &&
                                    in.where == lastPressWhere_ && lastPress_ &&
                                    now - *lastPress_ <= doubleClickTime;
            // A third click starts a new pair.
            lastPress_.reset();
            if (!out.mouse.doubleClick) lastPress_ = now;
            lastPressWhere_ = in.where;
            lastPressButtons_ = in.buttons;
            buttons_ = in.buttons;
            break;
        case TerminalEvent::Kind::mouseUp:
            out.what = evMouseUp;
            out.mouse.where = in.where;
            out.mouse.buttons = in.buttons;
            buttons_ = in.buttons;
            break;
        case TerminalEvent::Kind::mouseMove:
            out.what = evMouseMove;
            out.mouse.where = in.where;
            out.mouse.buttons = in.buttons;
            buttons_ = in.buttons;
            break;
        case TerminalEvent::Kind::mouseWheel:
            out.what = evMouseWheel;
            out.mouse.where = in.where;
            out.mouse.wheel = in.wheel;
            // Leaves before the shared end, so turning the wheel does not put off the auto-repeat
            // of a held button.
            return true;
        case TerminalEvent::Kind::paste:
            out.what = evPaste;
            out.pasted = in.pasted;
            return out.pasted != nullptr;
        case TerminalEvent::Kind::resize:
            // Handled on the spot, so a new size takes effect during waitFor() too and never
            // becomes an event.
            applyScreenSize(terminal_.size());
            return false;
        case TerminalEvent::Kind::none:
            return false;
    }
    // Presses, releases and moves end here; mouseAutoRepeat() reports this place, and getEvent()
    // counts the repeat interval from this time.
    lastMouse_ = in.where;
    lastMouseEvent_ = now;
    return true;
}

void Application::mouseAutoRepeat(Event& event) {
    event = Event{};
    event.what = evMouseAuto;
    event.mouse.where = lastMouse_;
    event.mouse.buttons = buttons_;
    event.shiftState = lastShift_;
    // Restarts the interval; otherwise the timeout in getEvent() would stay at 0 and repeats would
    // follow without a pause.
    lastMouseEvent_ = std::chrono::steady_clock::now();
}

void Application::getEvent(Event& event) {
    if (!pending_.empty()) {
        event = pending_.front();
        pending_.erase(pending_.begin());
    } else {
        if (commandSetChanged()) {
            // Cleared before the broadcast, so a change made by a receiver is announced on the
            // next pass and not lost.
            commandSetChanged() = false;
            message(this, evBroadcast, cmdCommandSetChanged, nullptr);
        }
        updateCursor();
        terminal_.flush();
        TerminalEvent in;
        int timeout = idleTimeoutMs();
        if (buttons_) {
            auto since = std::chrono::steady_clock::now() - lastMouseEvent_;
            auto wait =
                std::chrono::duration_cast<std::chrono::milliseconds>(repeatInterval - since)
                    .count();
            // Waits only for the rest of the interval: 20 ms after the last mouse event with a 60
            // ms interval leaves 40. An overdue repeat gives 0, not a negative timeout.
            timeout = static_cast<int>(std::max<long long>(0, wait));
        }
        if (terminal_.readEvent(in, timeout)) {
            if (!translateTerminalEvent(in, event)) event.what = evNothing;
        } else if (buttons_) {
            mouseAutoRepeat(event);
        } else {
            event.what = evNothing;
        }
        if (event.what == evNothing) idle();
    }
    filterEvent(event);
    if (statusLine && ((event.what & evKeyDown) ||
                       (event.what == evMouseDown && statusLine->containsMouse(event)))) {
        // Keys that follow each other without a pause never reach idle(): the keys must still
        // be those of the current help context.
        statusLine->update();
        statusLine->handleEvent(event);
    }
}

void Application::handleEvent(Event& event) {
    // Views closed during this event go once no handler uses them any more, also after a
    // handler threw.
    struct Depth {
        Application& app;
        explicit Depth(Application& a) : app(a) { ++app.handleDepth_; }
        ~Depth() {
            if (--app.handleDepth_ == 0) app.graveyard_.clear();
        }
        Depth(const Depth&) = delete;
        Depth& operator=(const Depth&) = delete;
    } depth(*this);
    if (event.what == evKeyDown) {
        char c = kb::charOfAltCode(event.key.keyCode);
        if (c >= '1' && c <= '9') {
            // The digit itself travels in the info pointer. The key is cleared only when a
            // receiver answers; otherwise it goes on to the views like any other.
            if (message(desktop, evBroadcast, cmdSelectWindowNum,
                        reinterpret_cast<void*>(static_cast<intptr_t>(c - '0'))))
                clearEvent(event);
        }
    }
    Group::handleEvent(event);
    // Only commands that no view cleared arrive here.
    if (event.what == evCommand) {
        switch (event.message.command) {
            case cmdQuit:
                endModal(cmdQuit);
                clearEvent(event);
                break;
            case cmdTile:
                if (desktop) desktop->tile(desktop->getExtent());
                clearEvent(event);
                break;
            case cmdCascade:
                if (desktop) desktop->cascade(desktop->getExtent());
                clearEvent(event);
                break;
            default:
                break;
        }
    }
}

// Returns nothing when the wait may go on. Reads the terminal and not pending_, so events queued
// earlier cannot end it.
std::optional<WaitEnd> Application::lookAtInput(int timeoutMs, KeysWhileWaiting keys,
                                                bool escapes) {
    const auto lookEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // After the first event only what is there already.
    for (int timeout = timeoutMs;; timeout = 0) {
        if (endRequest() != 0) return WaitEnd::endRequested;
        TerminalEvent in;
        Event event;
        if (!terminal_.readEvent(in, timeout)) break;
        if (!translateTerminalEvent(in, event)) continue;
        const bool key = event.what == evKeyDown;
        if (escapes && key && event.key.keyCode == kb::esc) return WaitEnd::escape;
        // Returns before putEvent(), which is how the key is taken; mouse events and pastes are
        // queued below and the look goes on.
        if (keys == KeysWhileWaiting::endAndTaken && key) return WaitEnd::input;
        putEvent(event);
        if (keys == KeysWhileWaiting::endTheWait) return WaitEnd::input;
    }
    // Asked again because the request may have come while readEvent() was waiting.
    if (endRequest() != 0) return WaitEnd::endRequested;
    // A terminal may answer before the time is up: the wait never spins.
    std::this_thread::sleep_until(lookEnd);
    return std::nullopt;
}

// Tests done() first, so a condition that already holds leaves the input untouched. Events are
// queued and not handled here, and idle() does not run.
WaitEnd Application::waitFor(const std::function<bool()>& done, KeysWhileWaiting keys,
                             bool escapes) {
    constexpr int lookMs = 5;
    while (!done()) {
        updateCursor();
        terminal_.flush();
        if (std::optional<WaitEnd> end = lookAtInput(lookMs, keys, escapes)) return *end;
    }
    return WaitEnd::done;
}

WaitEnd Application::lookBetweenWork(bool escapes) {
    terminal_.flush();
    // With a timeout of 0 the sleep at the end of the look is already over, so the work is not
    // held up.
    return lookAtInput(0, KeysWhileWaiting::keptForLater, escapes).value_or(WaitEnd::done);
}

void Application::idle() {
    if (statusLine) statusLine->update();
}

void Application::applyScreenSize(Point newSize) {
    // Dialogs can sit in the application itself when there is no desktop, so both groups are
    // searched; each window is kept with its group for the last step.
    std::vector<std::pair<Window*, Group*>> windows;
    for (Group* group : {static_cast<Group*>(desktop), static_cast<Group*>(this)}) {
        if (group == nullptr) continue;
        for (View* view : group->children())
            if (auto* window = dynamic_cast<Window*>(view)) windows.emplace_back(window, group);
    }
    // The order matters: keepShape() comes before the new bounds spread through the tree,
    // bringInside() after, when the group's extent is read anew.
    for (auto [window, group] : windows) window->keepShape();
    changeBounds(Rect({0, 0}, newSize));
    for (auto [window, group] : windows) window->bringInside(group->getExtent());
    redrawAll();
}

uint16_t Application::executeDialog(View* dialog, void* data) {
    if (dialog == nullptr) return cmdCancel;
    if (data) dialog->setData(data);
    Group* host = desktop ? static_cast<Group*>(desktop) : this;
    uint16_t result = host->execView(dialog);
    // Every result but cmdCancel copies the contents back, cmdNo included; after a cancel the
    // caller's data stays as it was.
    if (result != cmdCancel && data) dialog->getData(data);
    return result;
}

View* Application::insertWindow(std::unique_ptr<View> window) {
    if (!window || !window->valid(cmdValid)) return nullptr;
    return desktop ? desktop->insert(std::move(window)) : insert(std::move(window));
}

}  // namespace pelto
