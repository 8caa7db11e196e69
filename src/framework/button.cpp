/*
 * Draws a push button and turns mouse, key and broadcast input into calls of press(), which posts
 * the button's command. The constructor's flags stay fixed, while amDefault_ moves: a button
 * without bfDefault that gains the focus broadcasts cmdGrabDefault through its owner, the
 * bfDefault button then gives up the role, and cmdReleaseDefault hands it back. The disabled state
 * follows the command set, read at construction and again on cmdCommandSetChanged.
 */
#include "framework/button.hpp"

#include "framework/dialog.hpp"
#include "framework/group.hpp"
#include "platform/keys.hpp"

namespace pelto {

namespace {
// Normal, default, focused and disabled text; the shortcut of each; the shadow.
constexpr Palette buttonPalette = "\x0A\x0B\x0C\x0D\x0E\x0E\x0E\x0F";
constexpr uint8_t shadowRight = 0xDC;   // lower half block beside the top row
constexpr uint8_t shadowSide = 0xDB;    // full block beside further rows
constexpr uint8_t shadowBottom = 0xDF;  // upper half block under the face
}  // namespace

Button::Button(const Rect& bounds, std::string_view aTitle, uint16_t aCommand, uint8_t aFlags)
    : View(bounds),
      title(aTitle),
      command(aCommand),
      flags(aFlags),
      amDefault_(aFlags & bfDefault) {
    // The hot letter has to work while another view has the focus, hence ofPostProcess.
    options |= ofSelectable | ofFirstClick | ofPostProcess;
    eventMask |= evBroadcast;
    if (!commandEnabled(command)) state |= sfDisabled;
}

Palette Button::getPalette() const {
    return buttonPalette;
}

void Button::draw() {
    drawState(false);
}

void Button::drawState(bool down) {
    uint16_t colours;  // low byte text, high byte shortcut
    // The order ranks the states: disabled hides focus, and focus hides the default look. In
    // 0x0703 entry 3 colours the text and entry 7 the shortcut.
    if (state & sfDisabled)
        colours = getColorPair(0x0404);
    else if (state & sfFocused)
        colours = getColorPair(0x0703);
    else if (amDefault_)
        colours = getColorPair(0x0602);
    else
        colours = getColorPair(0x0501);
    auto text = static_cast<uint8_t>(colours & 0xFF);
    auto hot = static_cast<uint8_t>(colours >> 8);
    uint8_t shadow = getColor(8);

    int w = size.x;
    // A pressed face keeps its width and slides one column right over the shadow: with w = 10 it
    // covers columns 0 to 8 when up and 1 to 9 when down.
    int faceLeft = down ? 1 : 0;
    int faceWidth = w - 1;
    DrawBuffer b(w);
    for (int y = 0; y + 1 < size.y; ++y) {
        b.moveChar(0, ' ', shadow, w);
        b.moveChar(faceLeft, ' ', text, faceWidth);
        if (!down) b.moveChar(w - 1, y == 0 ? shadowRight : shadowSide, shadow, 1);
        if (y == (size.y - 2) / 2) {
            int x = faceLeft + (faceWidth - cstrLength(title)) / 2;
            // A title wider than the face gives an x left of it, so it starts at the face's edge
            // instead.
            b.moveCStr(std::max(x, faceLeft), title, text, hot);
        }
        writeLine(0, y, w, 1, b);
    }
    b.moveChar(0, ' ', shadow, w);
    if (!down) b.moveChar(1, shadowBottom, shadow, w - 1);
    writeLine(0, size.y - 1, w, 1, b);
}

void Button::setState(uint16_t flag, bool enable) {
    View::setState(flag, enable);
    // The bfDefault button sends nothing for itself, as it keeps the role while focused.
    if ((flag & sfFocused) && !(flags & bfDefault) && owner)
        message(owner, evBroadcast, enable ? cmdGrabDefault : cmdReleaseDefault, this);
    if (flag & (sfSelected | sfFocused | sfActive | sfDisabled)) drawView();
}

void Button::press() {
    putEvent(Event::command(command, this));
}

void Button::trackMouse(Event& event) {
    Rect face = getExtent();
    // The shadow column on the right does not count as the button.
    face.b.x -= 1;
    bool down = false;
    do {
        bool inside = face.contains(makeLocal(event.mouse.where));
        // Redraws only when the pointer crosses the edge, not on each move.
        if (inside != down) {
            down = inside;
            drawState(down);
        }
    } while (mouseEvent(event, evMouseMove));
    // The release counts only where it happens.
    bool inside = face.contains(makeLocal(event.mouse.where));
    if (down) drawState(false);
    if (inside) press();
}

void Button::handleEvent(Event& event) {
    View::handleEvent(event);
    switch (event.what) {
        case evMouseDown:
            trackMouse(event);
            clearEvent(event);
            break;
        case evKeyDown: {
            uint16_t key = event.key.keyCode;
            bool ownKey = (state & sfFocused) && (event.key.charCode() == ' ' || key == kb::enter);
            if (ownKey || isHotKey(event, title, plainHotKeyAllowed(*this))) {
                press();
                clearEvent(event);
            }
            break;
        }
        case evBroadcast:
            switch (event.message.command) {
                case cmdDefault:
                    // A disabled default button leaves the event uncleared.
                    if (amDefault_ && !(state & sfDisabled)) {
                        press();
                        clearEvent(event);
                    }
                    break;
                case cmdGrabDefault:
                case cmdReleaseDefault:
                    if (flags & bfDefault) {
                        amDefault_ = event.message.command == cmdReleaseDefault;
                        drawView();
                    }
                    break;
                case cmdCommandSetChanged:
                    // Equal values mean the two disagree: disabled with an enabled command, or the
                    // reverse. Otherwise nothing is set or redrawn.
                    if (getState(sfDisabled) == commandEnabled(command))
                        setState(sfDisabled, !commandEnabled(command));
                    break;
                default:
                    break;
            }
            break;
        default:
            break;
    }
}

}  // namespace pelto
