#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/geometry.hpp"
#include "platform/message_form.hpp"

namespace pelto {

// The foreign code of the right cell of a character two cells wide, which the cell to its left
// holds; alone (its left half overwritten) it shows as a blank.
inline constexpr char32_t wideRightHalf = 0x110000;

// One screen cell: a CP437 character and a text attribute (low nibble foreground,
// bits 4-6 background, bit 7 blink), or a character that CP437 lacks shown in its place.
struct Cell {
    uint8_t ch = ' ';
    uint8_t attr = 0x07;
    char32_t foreign = 0;    // when not 0, drawn instead of ch
    char32_t mark = 0;       // when not 0, a character of no width drawn over the cell's
    bool underline = false;  // drawn underlined where the terminal can
    friend bool operator==(const Cell&, const Cell&) = default;
};

enum class CursorShape : uint8_t { hidden, underline, block };

enum class ScreenKind : uint8_t { colour = 0, blackWhite = 1, monochrome = 2 };

// Mouse button bits.
constexpr uint8_t mbLeftButton = 0x01;
constexpr uint8_t mbRightButton = 0x02;
constexpr uint8_t mbMiddleButton = 0x04;

// Text the terminal pasted: CP437 bytes with CR LF line breaks; a character that CP437 lacks
// stands as foreignPlaceholder, its code in `foreign`.
struct PastedText {
    std::string text;
    std::vector<ForeignChar> foreign;
};

// What the terminal reports; the framework turns it into its own events
// (double clicks and auto-repeat are detected there).
struct TerminalEvent {
    enum class Kind : uint8_t {
        none,
        key,
        mouseDown,
        mouseUp,
        mouseMove,
        mouseWheel,
        resize,
        paste
    };
    Kind kind = Kind::none;
    uint16_t keyCode = 0;    // key: low byte character (CP437), high byte scan code
    char32_t foreign = 0;    // key: a typed character that CP437 lacks (keyCode is 0)
    uint8_t shiftState = 0;  // kb::shift, kb::ctrlShift, kb::altShift bits
    Point where;             // mouse: screen cell; resize: the new size (size() returns it too)
    uint8_t buttons = 0;     // mouse: buttons held after the event (mbLeftButton ...)
    int8_t wheel = 0;        // mouseWheel: -1 a notch up (away from the user), 1 down
    std::shared_ptr<const PastedText> pasted;  // paste
};

inline TerminalEvent keyEvent(uint16_t keyCode, uint8_t shiftState = 0) {
    TerminalEvent e;
    e.kind = TerminalEvent::Kind::key;
    e.keyCode = keyCode;
    e.shiftState = shiftState;
    return e;
}

// The screen and the keyboard. One implementation drives a real terminal through
// ncursesw, the other keeps everything in memory for tests.
class Terminal {
  public:
    virtual ~Terminal() = default;

    virtual Point size() const = 0;
    virtual ScreenKind screenKind() const = 0;

    // Puts cells into the terminal's picture of the screen; nothing is sent before flush.
    virtual void writeCells(int x, int y, const Cell* cells, int count) = 0;
    virtual void setCursor(Point where, CursorShape shape) = 0;
    // Whether a block cursor looks different from the normal one.
    virtual bool showsCursorShape() const = 0;
    // Sends the cells that changed since the last flush, and the cursor.
    virtual void flush() = 0;
    // Forgets what the screen shows, so the next flush sends every cell.
    virtual void invalidate() = 0;

    // Waits up to timeoutMs (-1: no limit) for input; false when none arrived.
    virtual bool readEvent(TerminalEvent& event, int timeoutMs) = 0;

    // Sounds the bell, for a key that cannot be taken.
    virtual void beep() = 0;

    // Hands the terminal back to the shell (for a child program) and takes it again.
    virtual void suspend() = 0;
    virtual void resume() = 0;
    // While suspended: waits for one key press on the terminal and discards it.
    virtual void waitForKey() = 0;
};

}  // namespace pelto
