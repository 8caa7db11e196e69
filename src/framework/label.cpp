/*
 * Passes clicks and hot keys on a caption to the linked control, and follows that control's focus
 * through broadcasts to colour the caption.
 */
#include "framework/label.hpp"

#include "framework/dialog.hpp"

namespace pelto {

Label::Label(const Rect& bounds, std::string_view aText, View* aLink)
    : View(bounds), text(aText), link(aLink) {
    // Post-processing offers the label a key only after the focused view has left it unused.
    options |= ofPostProcess;
    eventMask |= evBroadcast;
}

Palette Label::getPalette() const {
    // Normal and highlighted text, then the shortcut of each.
    return "\x07\x08\x09\x09";
}

void Label::draw() {
    // The low byte picks the palette entry of the text, the high byte that of the hot letter:
    // 0x0402 takes entries 2 and 4.
    uint16_t colours = getColorPair(light ? 0x0402 : 0x0301);
    auto textColour = static_cast<uint8_t>(colours & 0xFF);
    DrawBuffer b(size.x);
    b.moveChar(0, ' ', textColour, size.x);
    b.moveCStr(1, text, textColour, static_cast<uint8_t>(colours >> 8));
    writeLine(0, 0, size.x, size.y, b);
}

void Label::focusLink(Event& event) {
    if (link && (link->options & ofSelectable) && !(link->state & sfDisabled)) link->focus();
    clearEvent(event);
}

void Label::handleEvent(Event& event) {
    View::handleEvent(event);
    if (event.what == evMouseDown) {
        focusLink(event);
    } else if (event.what == evKeyDown) {
        if (isHotKey(event, text, plainHotKeyAllowed(*this))) focusLink(event);
    } else if (event.what == evBroadcast && (event.message.command == cmdReceivedFocus ||
                                             event.message.command == cmdReleasedFocus)) {
        // Asks the link for its state, so one test serves both broadcasts whichever view sent
        // them.
        bool lit = link && link->getState(sfFocused);
        if (lit != light) {
            light = lit;
            drawView();
        }
    }
}

}  // namespace pelto
