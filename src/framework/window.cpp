/*
 * Builds desktop windows from a group and a border view that lives inside it as a child. The
 * border turns presses on its icons into close and zoom commands posted with putEvent, while
 * presses elsewhere on it can drag the window directly. The window answers the posted commands
 * later, along with Tab and selection by number. Both consult the window's flags to decide what is
 * offered. Around a screen resize, keepShape has to run first and bringInside afterwards, because
 * the second works from the note taken by the first.
 */
#include "framework/window.hpp"

#include <algorithm>
#include <climits>

#include "framework/application.hpp"
#include "platform/keys.hpp"

namespace pelto {

Window::Window(const Rect& bounds, std::string_view aTitle, int aNumber)
    : Group(bounds), title(aTitle), number(aNumber) {
    state |= sfShadow;
    options |= ofSelectable | ofTopSelect;
    growMode = gfGrowAll | gfGrowRel;
    // The frame covers the window's own extent, so it starts at 0,0. The pointer only borrows: the
    // group owns the frame once insert has taken it.
    frame = static_cast<Frame*>(insert(std::make_unique<Frame>(getExtent())));
    // A window opened at full size keeps that size on its first zoom.
    zoomRect = getBounds();
}

// maxLength must not be negative: the cast would turn it into a huge limit and the title would
// come back uncut.
std::string Window::getTitle(int maxLength) {
    return title.size() > static_cast<size_t>(maxLength)
               ? title.substr(0, static_cast<size_t>(maxLength))
               : title;
}

// A window whose valid(cmdClose) refuses stays open. Otherwise it leaves its owner at once but is
// handed to the application for destruction, since its own methods are still running.
void Window::close() {
    if (!valid(cmdClose) || owner == nullptr) return;
    Application::instance()->destroyLater(owner->remove(this));
}

void Window::zoom() {
    if (owner == nullptr) return;
    Point min, max;
    sizeLimits(min, max);
    // The size alone decides the direction, so a window already at its maximum goes back to
    // zoomRect even if it got there by dragging.
    if (size != max) {
        zoomRect = getBounds();
        locate(Rect({0, 0}, max));
    } else {
        locate(zoomRect);
    }
}

void Window::keepShape() {
    // A window that scales with its owner takes its shape from the scaling.
    if (growMode & gfGrowRel) return;
    // A window still at its squeezed size keeps the older note, so two shrinks in a row lead back
    // to the first shape. Any other size means it was resized since, and a new note is taken.
    if (unshrunk_ && size == unshrunk_->shrunkTo) return;
    unshrunk_ = Unshrunk{size, size, {}};
    for (View* child : children()) unshrunk_->children.emplace_back(child, child->getBounds());
}

void Window::bringInside(const Rect& limits) {
    // Starts from the noted full size rather than the present one, which is what lets a squeezed
    // window grow again.
    Rect r(origin, origin + (unshrunk_ ? unshrunk_->size : size));
    auto fit = [](int& low, int& high, int min, int max) {
        // The shift is the overhang past max, but no more than the room before min. With limits 0
        // to 80, 30..90 moves by 10 to 20..80, while 5..95 can move only by 5 to 0..90 and is then
        // cut to 0..80.
        const int shift = std::min(high - max, low - min);
        if (shift > 0) {
            low -= shift;
            high -= shift;
        }
        high = std::min(high, max);
    };
    fit(r.a.x, r.b.x, limits.a.x, limits.b.x);
    fit(r.a.y, r.b.y, limits.a.y, limits.b.y);
    locate(r);
    if (!unshrunk_) return;
    // Read back from size because locate may settle on another size than the one asked for. Until
    // the full size is reached, the note stays for the next call.
    unshrunk_->shrunkTo = size;
    if (size != unshrunk_->size) return;
    for (const auto& [child, bounds] : unshrunk_->children) {
        // A view removed meanwhile may be gone: only the address is compared.
        const bool stillHere =
            std::find(children().begin(), children().end(), child) != children().end();
        // This has to follow locate, whose resize can itself lay the children out anew and would
        // overwrite the noted bounds.
        if (stillHere && child->getBounds() != bounds) child->changeBounds(bounds);
    }
    unshrunk_.reset();
}

void Window::handleEvent(Event& event) {
    // The group goes first, so a child that consumes a Tab or a command keeps it from the window.
    Group::handleEvent(event);
    if (event.what == evCommand) {
        switch (event.message.command) {
            case cmdResize:
                if (flags & (wfMove | wfGrow)) {
                    Point min, max;
                    sizeLimits(min, max);
                    uint8_t mode = dragMode | ((flags & wfMove) ? dmDragMove : 0) |
                                   ((flags & wfGrow) ? dmDragGrow : 0);
                    dragView(event, mode, owner->getExtent(), min, max);
                    clearEvent(event);
                }
                break;
            case cmdClose:
                // A null infoPtr addresses whichever window receives the command. The frame passes
                // its own window, so a different one ignores the command.
                if ((flags & wfClose) &&
                    (event.message.infoPtr == nullptr || event.message.infoPtr == this)) {
                    clearEvent(event);
                    // A modal window is still inside its execute loop, so it ends that loop
                    // instead of removing itself.
                    if (!(state & sfModal))
                        close();
                    else
                        endModal(cmdCancel);
                }
                break;
            case cmdZoom:
                if ((flags & wfZoom) &&
                    (event.message.infoPtr == nullptr || event.message.infoPtr == this)) {
                    zoom();
                    clearEvent(event);
                }
                break;
            default:
                break;
        }
    } else if (event.what == evKeyDown) {
        if (event.key.keyCode == kb::tab) {
            focusNext(true);
            clearEvent(event);
        } else if (event.key.keyCode == kb::shiftTab) {
            focusNext(false);
            clearEvent(event);
        }
    } else if (event.what == evBroadcast && event.message.command == cmdSelectWindowNum) {
        // The broadcast carries the wanted number in the pointer itself, not an address. Clearing
        // the event tells the sender that a window answered.
        if (number != 0 && reinterpret_cast<intptr_t>(event.message.infoPtr) == number &&
            (options & ofSelectable)) {
            select();
            clearEvent(event);
        }
    }
}

void Window::setState(uint16_t flag, bool enable) {
    Group::setState(flag, enable);
    if (flag & sfSelected) {
        // This call re-enters the method with sfActive alone, so the branch is not taken a second
        // time.
        setState(sfActive, enable);
        if (frame) frame->drawView();
        CommandSet windowCommands{cmdNext, cmdPrev};
        // Only commands the flags allow are switched; the others keep whatever state they had.
        if (flags & (wfGrow | wfMove)) windowCommands.add(cmdResize);
        if (flags & wfClose) windowCommands.add(cmdClose);
        if (flags & wfZoom) windowCommands.add(cmdZoom);
        if (enable)
            enableCommands(windowCommands);
        else
            disableCommands(windowCommands);
    }
}

void Window::sizeLimits(Point& min, Point& max) {
    View::sizeLimits(min, max);
    // Only the minimum is replaced. The inherited maximum is what zoom and the frame's zoom icon
    // compare the size with.
    min = minWindowSize;
}

// Frame indexes pass through here on their way to the application palette: frame index 2 picks the
// second entry, which is 0x09 in the blue scheme and 0x11 in the cyan one.
Palette Window::getPalette() const {
    switch (scheme) {
        case WindowScheme::blue:
            return "\x08\x09\x0A\x0B\x0C\x0D\x0E\x0F";
        case WindowScheme::cyan:
            return "\x10\x11\x12\x13\x14\x15\x16\x17";
        case WindowScheme::gray:
            return "\x18\x19\x1A\x1B\x1C\x1D\x1E\x1F";
    }
    return {};
}

// --- Frame

namespace {
// Glyphs: corners, horizontal and vertical lines, passive (single) and active (double).
struct FrameGlyphs {
    uint8_t topLeft, topRight, bottomLeft, bottomRight, horizontal, vertical;
};
constexpr FrameGlyphs passiveGlyphs{0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3};
constexpr FrameGlyphs activeGlyphs{0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA};

constexpr uint8_t closeIcon = 0xFE;
constexpr uint8_t zoomIcon = 0x18;
constexpr uint8_t unzoomIcon = 0x12;
}  // namespace

Frame::Frame(const Rect& bounds) : View(bounds) {
    growMode = gfGrowHiX | gfGrowHiY;
    eventMask |= evBroadcast;
}

Palette Frame::getPalette() const {
    return "\x01\x02\x03";
}

void Frame::setState(uint16_t flag, bool enable) {
    View::setState(flag, enable);
    // draw chooses its glyphs and icons from these two bits, so a change of either needs a
    // repaint.
    if (flag & (sfActive | sfDragging)) drawView();
}

void Frame::draw() {
    auto* window = dynamic_cast<Window*>(owner);
    // While dragged, an active window shows single lines without icons, yet keeps the active
    // colour, because frameAttr looks at sfActive alone.
    bool active = (state & sfActive) && !(state & sfDragging);
    bool dragging = state & sfDragging;
    const FrameGlyphs& g = active ? activeGlyphs : passiveGlyphs;
    uint8_t frameAttr = getColor((state & sfActive) ? 2 : 1);
    uint8_t iconAttr = getColor(3);
    uint8_t fillAttr = getColor(1);
    int w = size.x;

    DrawBuffer b(w);
    // Top row: corners, line, title, number and icons.
    b.moveChar(0, g.horizontal, frameAttr, w);
    b.putChar(0, g.topLeft);
    b.putChar(w - 1, g.topRight);
    if (window) {
        const bool numbered = window->number > 0 && window->number < 10;
        const int numberX = w - ((window->flags & wfZoom) ? 7 : 3);
        // The title, centred with a blank on each side, keeps clear of the close icon on the
        // left and of the number and the zoom icon on the right.
        const int left = (window->flags & wfClose) ? 5 : 1;
        const int right = numbered ? numberX : (window->flags & wfZoom) ? w - 5 : w - 1;
        std::string t = window->getTitle(std::max(right - left - 2, 0));
        // Centring can still hit a limit, so the loop drops characters. With w = 20, both icons
        // and a number, left is 5 and right is 13: six characters would end on the number's
        // column, so five remain, in columns 7 to 11.
        int len = static_cast<int>(t.size());
        while (len > 0 && ((w - len) / 2 - 1 < left || (w - len) / 2 + len >= right)) --len;
        if (len > 0) {
            int x = (w - len) / 2;
            b.moveChar(x - 1, ' ', frameAttr, 1);
            b.moveStr(x, t.substr(0, static_cast<size_t>(len)), frameAttr);
            b.moveChar(x + len, ' ', frameAttr, 1);
        }
        if (numbered && numberX > 0) b.putChar(numberX, static_cast<uint8_t>('0' + window->number));
        if ((state & sfActive) && !dragging) {
            if ((window->flags & wfClose) && w > 6) {
                b.moveStr(2, "[ ]", frameAttr);
                b.putChar(3, closeIcon);
                b.putAttribute(3, iconAttr);
            }
            if ((window->flags & wfZoom) && w > 10) {
                Point min, max;
                window->sizeLimits(min, max);
                b.moveStr(w - 5, "[ ]", frameAttr);
                // The same comparison as in zoom, so the icon shows which way the next zoom goes.
                b.putChar(w - 4, window->size == max ? unzoomIcon : zoomIcon);
                b.putAttribute(w - 4, iconAttr);
            }
        }
    }
    writeLine(0, 0, w, 1, b);

    // Middle rows: the sides; the inside is filled for windows whose interior shows through.
    DrawBuffer m(w);
    m.moveChar(0, ' ', fillAttr, w);
    m.putChar(0, g.vertical);
    m.putAttribute(0, frameAttr);
    m.putChar(w - 1, g.vertical);
    m.putAttribute(w - 1, frameAttr);
    writeLine(0, 1, w, size.y - 2, m);

    DrawBuffer bottom(w);
    bottom.moveChar(0, g.horizontal, frameAttr, w);
    bottom.putChar(0, g.bottomLeft);
    bottom.putChar(w - 1, g.bottomRight);
    if (window && (state & sfActive) && !dragging && (window->flags & wfGrow) && w > 2) {
        // The grow corner uses single-line glyphs even on a double frame, and covers the same two
        // cells that handleEvent accepts for sizing.
        bottom.putChar(w - 2, 0xC4);
        bottom.putAttribute(w - 2, iconAttr);
        bottom.putChar(w - 1, 0xD9);
        bottom.putAttribute(w - 1, iconAttr);
    }
    writeLine(0, size.y - 1, w, 1, bottom);
}

void Frame::handleEvent(Event& event) {
    View::handleEvent(event);
    auto* window = dynamic_cast<Window*>(owner);
    if (window == nullptr || event.what != evMouseDown) return;
    Point p = makeLocal(event.mouse.where);
    if (p.y == 0) {
        // Columns 2 to 4 are where draw puts the close icon.
        if ((window->flags & wfClose) && (state & sfActive) && p.x >= 2 && p.x <= 4) {
            // The close icon acts when the button is released on it.
            while (mouseEvent(event, evMouseMove)) {
            }
            // The event now holds the place of the release, so letting go elsewhere cancels the
            // close.
            if (makeLocal(event.mouse.where).y == 0 && makeLocal(event.mouse.where).x >= 2 &&
                makeLocal(event.mouse.where).x <= 4)
                putEvent(Event::command(cmdClose, window));
            clearEvent(event);
            return;
        }
        if ((window->flags & wfZoom) && (state & sfActive) && p.x >= size.x - 5 &&
            p.x <= size.x - 3) {
            putEvent(Event::command(cmdZoom, window));
            clearEvent(event);
            return;
        }
        // Must come before the move test, or the second click would start a drag.
        if ((window->flags & wfZoom) && event.mouse.doubleClick) {
            putEvent(Event::command(cmdZoom, window));
            clearEvent(event);
            return;
        }
        if (window->flags & wfMove) {
            Point min, max;
            window->sizeLimits(min, max);
            // Drags the window rather than the frame, within the extent of the window's owner.
            window->dragView(event, window->dragMode | dmDragMove, window->owner->getExtent(), min,
                             max);
            clearEvent(event);
        }
    } else if ((window->flags & wfGrow) && (state & sfActive) && p.y == size.y - 1 &&
               p.x >= size.x - 2) {
        Point min, max;
        window->sizeLimits(min, max);
        window->dragView(event, window->dragMode | dmDragGrow, window->owner->getExtent(), min,
                         max);
        clearEvent(event);
    }
}

}  // namespace pelto
