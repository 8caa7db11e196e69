#pragma once

#include <cstdint>
#include <memory>

#include "platform/geometry.hpp"
#include "platform/terminal.hpp"

namespace pelto {

// Event kinds, combinable as masks.
constexpr uint16_t evNothing = 0x0000;
constexpr uint16_t evMouseDown = 0x0001;
constexpr uint16_t evMouseUp = 0x0002;
constexpr uint16_t evMouseMove = 0x0004;
constexpr uint16_t evMouseAuto = 0x0008;  // button held without movement: repeat
constexpr uint16_t evKeyDown = 0x0010;
constexpr uint16_t evMouseWheel = 0x0020;
constexpr uint16_t evPaste = 0x0040;  // text the terminal pasted, not typed
constexpr uint16_t evCommand = 0x0100;
constexpr uint16_t evBroadcast = 0x0200;

constexpr uint16_t evMouse = 0x000F;
constexpr uint16_t evKeyboard = 0x0010;
constexpr uint16_t evMessage = 0xFF00;
// Mouse events go to the view under the mouse; keys and commands to the focused chain.
constexpr uint16_t positionalEvents = evMouse | evMouseWheel;
constexpr uint16_t focusedEvents = evKeyboard | evPaste | evCommand;

// Lines a view scrolls for one notch of the mouse wheel.
constexpr int wheelLines = 3;

class View;

struct MouseEvent {
    Point where;  // global (screen) coordinates
    uint8_t buttons = 0;
    bool doubleClick = false;
    int wheel = 0;  // evMouseWheel: notches, negative away from the user (up)
};

struct KeyEvent {
    uint16_t keyCode = 0;  // low byte character (CP437), high byte scan code
    char32_t foreign = 0;  // a typed character that CP437 lacks (keyCode is 0)
    uint8_t charCode() const { return keyCode & 0xFF; }
};

struct MessageEvent {
    uint16_t command = 0;
    void* infoPtr = nullptr;
    int32_t infoLong = 0;
};

struct Event {
    uint16_t what = evNothing;
    uint8_t shiftState = 0;  // kb::shift, kb::ctrlShift, kb::altShift at the time of the event
    MouseEvent mouse;
    KeyEvent key;
    MessageEvent message;
    std::shared_ptr<const PastedText> pasted;  // evPaste

    static Event command(uint16_t cmd, void* info = nullptr) {
        Event e;
        e.what = evCommand;
        e.message.command = cmd;
        e.message.infoPtr = info;
        return e;
    }
    static Event keyDown(uint16_t code, uint8_t shift = 0) {
        Event e;
        e.what = evKeyDown;
        e.key.keyCode = code;
        e.shiftState = shift;
        return e;
    }
};

}  // namespace pelto
