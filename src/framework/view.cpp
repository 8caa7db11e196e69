/*
 * Implements the base of everything on screen: geometry, clipped output, colours, focus, events
 * and the set of enabled commands. Views form a tree through owner, and much of the work climbs
 * it: coordinates add up origins, colours pass through each palette, and events are fetched from
 * above. Output ends in writeCells, which asks visibleSpans what is not clipped or covered and
 * sends just those cells to the terminal. Changes of bounds or visibility redraw the view, and the
 * owner too where uncovered space must be repainted. The command set is shared by all views.
 */
#include "framework/view.hpp"

#include <algorithm>
#include <climits>
#include <vector>

#include "framework/application.hpp"
#include "framework/group.hpp"
#include "platform/keys.hpp"

namespace pelto {

namespace {

// Attribute shown for a palette index that does not exist: easy to spot.
constexpr uint8_t errorAttr = 0xCF;

struct Span {
    int from;
    int to;  // exclusive
};

// Removes [from, to) from every span.
void subtract(std::vector<Span>& spans, int from, int to) {
    std::vector<Span> out;
    // The spans do not overlap, so one removal can split at most one of them and adds at most one
    // entry.
    out.reserve(spans.size() + 1);
    for (const Span& s : spans) {
        if (to <= s.from || from >= s.to) {
            out.push_back(s);
            continue;
        }
        // A cut inside a span leaves both ends: taking [3, 5) out of [0, 10) gives [0, 3) and [5,
        // 10).
        if (s.from < from) out.push_back({s.from, from});
        if (to < s.to) out.push_back({to, s.to});
    }
    spans.swap(out);
}

// The parts of row y (local to view) between x and x + count that are visible on screen,
// in screen columns; screenY receives the screen row. Empty when nothing shows.
std::vector<Span> visibleSpans(const View* view, int x, int y, int count, int& screenY) {
    std::vector<Span> spans;
    if (y < 0 || y >= view->size.y) return spans;
    int from = std::max(x, 0);
    int to = std::min(x + count, view->size.x);
    if (from >= to) return spans;
    spans.push_back({from, to});
    const View* v = view;
    int row = y;
    // Each pass handles one level: it shifts the spans into the owner's coordinates, clips them to
    // the owner and removes what siblings cover, then goes on with the owner itself.
    while (true) {
        if (!(v->state & sfVisible)) return {};
        Group* g = v->owner;
        if (g == nullptr) {
            // A tree that does not end in the running application is not on screen.
            if (v != Application::instance()) return {};
            screenY = row;
            return spans;
        }
        for (Span& s : spans) {
            s.from += v->origin.x;
            s.to += v->origin.x;
        }
        row += v->origin.y;
        if (row < 0 || row >= g->size.y) return {};
        subtract(spans, INT_MIN, 0);
        subtract(spans, g->size.x, INT_MAX);
        // Children are listed from front to back, so only those before v can cover it.
        for (View* sibling : g->children()) {
            if (sibling == v) break;
            if (!(sibling->state & sfVisible)) continue;
            Rect r = sibling->getBounds();
            if (row >= r.a.y && row < r.b.y) subtract(spans, r.a.x, r.b.x);
        }
        if (spans.empty()) return spans;
        v = g;
    }
}

}  // namespace

View::View(const Rect& bounds) {
    setBoundsOnly(bounds);
}

View::~View() = default;

// --- geometry

void View::setBoundsOnly(const Rect& bounds) {
    origin = bounds.a;
    size = bounds.b - bounds.a;
}

void View::setBounds(const Rect& bounds) {
    setBoundsOnly(bounds);
}

Rect View::getClipRect() const {
    Rect clip = getBounds();
    // getBounds and the owner's clip rectangle are both in the owner's coordinates, so they can be
    // intersected before the result is moved into this view's own.
    if (owner) clip.intersect(owner->getClipRect());
    clip.move(-origin.x, -origin.y);
    return clip;
}

void View::changeBounds(const Rect& bounds) {
    setBounds(bounds);
    drawView();
}

void View::locate(Rect bounds) {
    Point min, max;
    sizeLimits(min, max);
    // The top left corner stays and the size gives way. The inner max keeps the clamp's bounds in
    // order when the owner is smaller than the minimum size, in which case the minimum wins.
    bounds.b.x = bounds.a.x + std::clamp(bounds.width(), min.x, std::max(min.x, max.x));
    bounds.b.y = bounds.a.y + std::clamp(bounds.height(), min.y, std::max(min.y, max.y));
    // Bounds that stay the same cause no redraw.
    if (bounds == getBounds()) return;
    bool visible = (state & sfVisible) && owner;
    changeBounds(bounds);
    // The area the view left shows what lies beneath it.
    if (visible) owner->drawView();
}

void View::moveTo(int x, int y) {
    locate(Rect(Point{x, y}, Point{x, y} + size));
}

void View::growTo(int x, int y) {
    locate(Rect(origin, origin + Point{x, y}));
}

void View::sizeLimits(Point& min, Point& max) {
    min = {0, 0};
    if (owner)
        max = owner->size;
    else
        max = {INT_MAX, INT_MAX};
}

// Works out new bounds for an owner whose size changed by delta, without applying them. Each edge
// follows the change only if its growMode flag is set.
void View::calcBounds(Rect& bounds, Point delta) {
    bounds = getBounds();
    auto grow = [this](int& value, int ownerSize, int d) {
        // ownerSize is taken as the size after the change, so ownerSize - d is the old one.
        // Relative growth scales the edge with rounding: at 40 in an owner going from 80 to 100,
        // it becomes (40 * 100 + 40) / 80 = 50. An old size of 0 leaves the edge alone.
        if (growMode & gfGrowRel) {
            if (ownerSize - d != 0)
                value = (value * ownerSize + ((ownerSize - d) >> 1)) / (ownerSize - d);
        } else {
            value += d;
        }
    };
    int sx = owner ? owner->size.x : 0;
    int sy = owner ? owner->size.y : 0;
    if (growMode & gfGrowLoX) grow(bounds.a.x, sx, delta.x);
    if (growMode & gfGrowHiX) grow(bounds.b.x, sx, delta.x);
    if (growMode & gfGrowLoY) grow(bounds.a.y, sy, delta.y);
    if (growMode & gfGrowHiY) grow(bounds.b.y, sy, delta.y);
    Point min, max;
    sizeLimits(min, max);
    bounds.b.x = bounds.a.x + std::clamp(bounds.width(), min.x, std::max(min.x, max.x));
    bounds.b.y = bounds.a.y + std::clamp(bounds.height(), min.y, std::max(min.y, max.y));
}

Point View::makeGlobal(Point p) const {
    for (const View* v = this; v; v = v->owner) p = p + v->origin;
    return p;
}

Point View::makeLocal(Point p) const {
    for (const View* v = this; v; v = v->owner) p = p - v->origin;
    return p;
}

bool View::containsMouse(const Event& event) const {
    return (state & sfVisible) && getExtent().contains(makeLocal(event.mouse.where));
}

namespace {

void moveGrow(View* view, Point p, Point s, const Rect& limits, Point minSize, Point maxSize,
              uint8_t mode) {
    // The size is settled first because the position limits below depend on it.
    s.x = std::clamp(s.x, minSize.x, std::max(minSize.x, maxSize.x));
    s.y = std::clamp(s.y, minSize.y, std::max(minSize.y, maxSize.y));
    // At least one column stays within the limits: with limits 0 to 80 and a width of 10, p.x may
    // run from -9 to 79.
    p.x = std::min(std::max(p.x, limits.a.x - s.x + 1), limits.b.x - 1);
    p.y = std::min(std::max(p.y, limits.a.y - s.y + 1), limits.b.y - 1);
    // The mode flags tighten this to whole edges. The high limits are applied last, so a view
    // larger than the limits keeps its right or bottom edge inside and overhangs at the left or
    // top.
    if (mode & dmLimitLoX) p.x = std::max(p.x, limits.a.x);
    if (mode & dmLimitLoY) p.y = std::max(p.y, limits.a.y);
    if (mode & dmLimitHiX) p.x = std::min(p.x, limits.b.x - s.x);
    if (mode & dmLimitHiY) p.y = std::min(p.y, limits.b.y - s.y);
    view->locate(Rect(p, p + s));
}

}  // namespace

// Runs its own event loop until the drag ends, and needs an owner for coordinates and events. A
// mouse press starts a mouse drag that lasts until release; other events start a keyboard drag
// that lasts until Enter or Esc.
void View::dragView(Event& event, uint8_t mode, Rect limits, Point minSize, Point maxSize) {
    setState(sfDragging, true);
    if (event.what == evMouseDown) {
        if (mode & dmDragMove) {
            // The distance from the mouse to the origin stays fixed, so the view keeps hold of the
            // point that was pressed. Owner coordinates are used because the view's own shift as
            // it moves.
            Point p = origin - owner->makeLocal(event.mouse.where);
            do {
                Point m = owner->makeLocal(event.mouse.where) + p;
                moveGrow(this, m, size, limits, minSize, maxSize, mode);
            } while (mouseEvent(event, evMouseMove));
        } else {
            // Here the distance is to the size, so the bottom right corner follows the mouse while
            // the origin stays.
            Point p = size - owner->makeLocal(event.mouse.where);
            do {
                Point m = owner->makeLocal(event.mouse.where) + p;
                moveGrow(this, origin, m, limits, minSize, maxSize, mode);
            } while (mouseEvent(event, evMouseMove));
        }
    } else {
        Rect saved = getBounds();
        while (true) {
            // Read afresh for each key, since moveGrow and locate may have limited the previous
            // step.
            Point p = origin;
            Point s = size;
            Event e;
            // Events other than key presses are dropped while the keyboard drag runs.
            do {
                getEvent(e);
            } while (e.what != evKeyDown);
            // Shift turns the arrow keys from moving to resizing if the mode allows it; Home, End,
            // PgUp and PgDn move the view in either case.
            bool grow = (e.shiftState & kb::shift) && (mode & dmDragGrow);
            Point* target = grow ? &s : &p;
            bool moved = true;
            switch (e.key.keyCode) {
                case kb::left:
                    target->x -= 1;
                    break;
                case kb::right:
                    target->x += 1;
                    break;
                case kb::up:
                    target->y -= 1;
                    break;
                case kb::down:
                    target->y += 1;
                    break;
                case kb::ctrlLeft:
                    target->x -= 8;
                    break;
                case kb::ctrlRight:
                    target->x += 8;
                    break;
                case kb::home:
                    p.x = limits.a.x;
                    break;
                case kb::end:
                    p.x = limits.b.x - s.x;
                    break;
                case kb::pgUp:
                    p.y = limits.a.y;
                    break;
                case kb::pgDn:
                    p.y = limits.b.y - s.y;
                    break;
                default:
                    moved = false;
            }
            if (moved) {
                moveGrow(this, p, s, limits, minSize, maxSize, mode);
            } else if (e.key.keyCode == kb::enter) {
                break;
            } else if (e.key.keyCode == kb::esc) {
                // Esc goes back to the bounds from before the drag; Enter keeps the present ones.
                locate(saved);
                break;
            }
        }
    }
    setState(sfDragging, false);
}

// --- drawing

void View::draw() {
    DrawBuffer b(size.x);
    b.moveChar(0, ' ', getColor(1), size.x);
    writeLine(0, 0, size.x, size.y, b);
}

void View::drawView() {
    if (exposed()) draw();
}

// Works from the current overlap rather than from the sfExposed flag, and stops at the first row
// with a visible cell.
bool View::exposed() const {
    if (!(state & sfVisible) || size.x <= 0 || size.y <= 0) return false;
    for (int y = 0; y < size.y; ++y) {
        int sy;
        if (!visibleSpans(this, 0, y, size.x, sy).empty()) return true;
    }
    return false;
}

Palette View::getPalette() const {
    return {};
}

// Translates an index step by step up the owners; what comes out at the root is the attribute. A
// StaticText asks for 1, its palette turns that into 6, and the next owner with a palette looks up
// its entry 6. Views with an empty palette pass the index on unchanged.
uint8_t View::getColor(uint8_t index) const {
    for (const View* v = this; v; v = v->owner) {
        Palette p = v->getPalette();
        if (p.empty()) continue;
        if (index == 0 || index > p.size()) return errorAttr;
        index = static_cast<uint8_t>(p[index - 1]);
    }
    return index;
}

uint16_t View::getColorPair(uint16_t indexes) const {
    // Each byte is translated on its own: 0x0201 yields colour 1 in the low byte and colour 2 in
    // the high byte.
    return static_cast<uint16_t>(getColor(indexes & 0xFF) | (getColor(indexes >> 8) << 8));
}

void View::writeCells(int x, int y, const Cell* cells, int count) {
    int screenY = 0;
    auto spans = visibleSpans(this, x, y, count, screenY);
    if (spans.empty()) return;
    int shift = makeGlobal({0, 0}).x;
    // The instance exists here, because visibleSpans returns spans only for a tree rooted in it.
    Terminal& t = Application::instance()->terminal();
    // Spans are in screen columns, so the view's column and x are taken off to find the source
    // cell. For a view at column 10 with x = 2, a span from 15 starts at cells[3].
    for (const Span& s : spans)
        t.writeCells(s.from, screenY, cells + (s.from - shift - x), s.to - s.from);
}

void View::beep() {
    if (Application* app = Application::instance()) app->terminal().beep();
}

bool View::cursorShapeShown() {
    Application* app = Application::instance();
    return app == nullptr || app->terminal().showsCursorShape();
}

void View::writeBuf(int x, int y, int w, int h, const DrawBuffer& buffer) {
    // The buffer holds h rows of w cells one after another.
    for (int row = 0; row < h; ++row)
        writeCells(x, y + row, buffer.data() + row * w, std::min(w, buffer.width() - row * w));
}

void View::writeLine(int x, int y, int w, int h, const DrawBuffer& buffer) {
    // Every row shows the same cells, unlike writeBuf, which moves on through the buffer.
    for (int row = 0; row < h; ++row)
        writeCells(x, y + row, buffer.data(), std::min(w, buffer.width()));
}

void View::writeChar(int x, int y, uint8_t ch, uint8_t colorIndex, int count) {
    if (count <= 0) return;
    DrawBuffer b(count);
    b.moveChar(0, ch, getColor(colorIndex), count);
    writeCells(x, y, b.data(), count);
}

void View::writeStr(int x, int y, std::string_view text, uint8_t colorIndex) {
    if (text.empty()) return;
    DrawBuffer b(static_cast<int>(text.size()));
    b.moveStr(0, text, getColor(colorIndex));
    writeCells(x, y, b.data(), static_cast<int>(text.size()));
}

// --- cursor (drawn centrally by the application after each event)

void View::setCursor(int x, int y) {
    cursor = {x, y};
}
void View::showCursor() {
    setState(sfCursorVis, true);
}
void View::hideCursor() {
    setState(sfCursorVis, false);
}
void View::blockCursor() {
    setState(sfCursorIns, true);
}
void View::normalCursor() {
    setState(sfCursorIns, false);
}

// --- state

void View::setState(uint16_t flag, bool enable) {
    if (enable)
        state |= flag;
    else
        state &= ~flag;
    // Without an owner only the flag changes: there is nothing to redraw, refocus or notify.
    if (owner == nullptr) return;
    if (flag & sfVisible) {
        // Exposure follows visibility while the owner is exposed. The nested call carries no
        // sfVisible, so it does not come back here.
        if (owner->state & sfExposed) setState(sfExposed, enable);
        if (enable)
            drawView();
        else
            owner->drawView();
        if (options & ofSelectable) {
            if (enable) {
                // A window brought up in front takes the focus; a control only when none has it.
                bool front = (options & ofTopSelect) && owner->first() == this;
                if (owner->current == nullptr || front) owner->setCurrent(this, SelectMode::normal);
            } else if (owner->current == this) {
                // Hiding the current view hands its place to another visible, selectable one. The
                // flag was cleared above, so this view no longer counts as visible.
                owner->setCurrent(owner->firstMatch(sfVisible, ofSelectable), SelectMode::normal);
            }
        }
    }
    if (flag & sfFocused)
        message(owner, evBroadcast, enable ? cmdReceivedFocus : cmdReleasedFocus, this);
}

void View::show() {
    if (!(state & sfVisible)) setState(sfVisible, true);
}

void View::hide() {
    if (state & sfVisible) setState(sfVisible, false);
}

void View::select() {
    if (!(options & ofSelectable) || owner == nullptr) return;
    // makeFirst also ends in setCurrent, by way of putInFrontOf, after changing the order.
    if (options & ofTopSelect)
        makeFirst();
    else
        owner->setCurrent(this, SelectMode::normal);
}

bool View::focus() {
    if (owner == nullptr) return true;
    if (!(state & (sfSelected | sfModal))) {
        // The owner must get the focus first, and so on up to the root; one refusal on the way
        // stops the whole attempt.
        if (!owner->focus()) return false;
        View* cur = owner->current;
        // A current view with ofValidate may hold on to the focus, for instance while its content
        // is not acceptable.
        if (cur && (cur->options & ofValidate) && !cur->valid(cmdReleasedFocus)) return false;
        select();
    }
    return true;
}

void View::makeFirst() {
    putInFrontOf(owner ? owner->first() : nullptr);
}

void View::putInFrontOf(View* target) {
    // A view can only be reordered among its own siblings; a null target is let through.
    if (owner == nullptr || target == this || (target && target->owner != owner)) return;
    owner->moveBehind(this, target);
    drawView();
    // The order has changed, so the first visible, selectable view is made current, which need not
    // be this one.
    if (options & ofSelectable)
        owner->setCurrent(owner->firstMatch(sfVisible, ofSelectable), SelectMode::normal);
}

View* View::nextView() const {
    if (!owner) return nullptr;
    const auto& c = owner->children();
    auto it = std::find(c.begin(), c.end(), this);
    // Null for the last view; the search does not wrap round.
    return (it == c.end() || it + 1 == c.end()) ? nullptr : *(it + 1);
}

View* View::prevView() const {
    if (!owner) return nullptr;
    const auto& c = owner->children();
    auto it = std::find(c.begin(), c.end(), this);
    return (it == c.end() || it == c.begin()) ? nullptr : *(it - 1);
}

// Finds the nearest modal view, starting with this one; null when there is none.
View* View::topView() {
    View* p = this;
    while (p && !(p->state & sfModal)) p = p->owner;
    return p;
}

bool View::valid(uint16_t) {
    return true;
}

uint16_t View::getHelpCtx() {
    if (state & sfDragging) return hcNoContext;
    return helpCtx;
}

// --- events

void View::handleEvent(Event& event) {
    if (event.what == evMouseDown) {
        if (!(state & (sfSelected | sfDisabled)) && (options & ofSelectable)) {
            // The press is used up by selecting the view unless ofFirstClick lets it through.
            // Derived handlers that call this first then see evNothing and do not act on it.
            if (!focus() || !(options & ofFirstClick)) clearEvent(event);
        }
    }
}

void View::getEvent(Event& event) {
    if (owner)
        owner->getEvent(event);
    else
        event.what = evNothing;
}

void View::putEvent(const Event& event) {
    if (owner) owner->putEvent(event);
}

// Waits for the next event in mask and drops others on the way. It returns false on release, so
// callers can use it as the condition of a loop that runs while the button is held.
bool View::mouseEvent(Event& event, uint16_t mask) {
    do {
        getEvent(event);
    } while (!(event.what & (mask | evMouseUp)));
    return event.what != evMouseUp;
}

void View::clearEvent(Event& event) {
    event.what = evNothing;
    // message returns this pointer, which tells a sender which view handled the event.
    event.message.infoPtr = this;
}

uint16_t View::execute() {
    return cmdCancel;
}

void View::endModal(uint16_t command) {
    // Passes the request to the nearest modal view above. If this view is itself the modal one,
    // nothing happens here, which also keeps the call from recursing without end.
    if (View* top = topView(); top && top != this) top->endModal(command);
}

// --- commands

CommandSet& View::currentCommands() {
    // One set for all views, with every command enabled at the start.
    static CommandSet commands = CommandSet::all();
    return commands;
}

bool& View::commandSetChanged() {
    static bool changed = false;
    return changed;
}

bool View::commandEnabled(uint16_t command) {
    return currentCommands().has(command);
}

void View::enableCommand(uint16_t command) {
    // The changed flag is raised only by a real change, so enabling a command twice does not set
    // it again.
    if (!commandEnabled(command)) {
        currentCommands().add(command);
        commandSetChanged() = true;
    }
}

void View::disableCommand(uint16_t command) {
    // Commands from 256 up are left alone and cannot be disabled this way.
    if (commandEnabled(command) && command < 256) {
        currentCommands().remove(command);
        commandSetChanged() = true;
    }
}

void View::enableCommands(const CommandSet& commands) {
    // The copy allows a comparison afterwards, so a call that alters nothing leaves the flag as it
    // was.
    CommandSet before = currentCommands();
    currentCommands().add(commands);
    if (!(before == currentCommands())) commandSetChanged() = true;
}

void View::disableCommands(const CommandSet& commands) {
    CommandSet before = currentCommands();
    currentCommands().remove(commands);
    if (!(before == currentCommands())) commandSetChanged() = true;
}

void* message(View* receiver, uint16_t what, uint16_t command, void* info) {
    if (receiver == nullptr) return nullptr;
    Event event;
    event.what = what;
    event.message.command = command;
    event.message.infoPtr = info;
    receiver->handleEvent(event);
    // Only a cleared event gives an answer: the pointer that clearEvent stored. Otherwise the
    // result is null, so the info passed in never comes back as a reply by mistake.
    return event.what == evNothing ? event.message.infoPtr : nullptr;
}

}  // namespace pelto
