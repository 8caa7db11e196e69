/*
 * Output and input take separate paths here. Cells and cursor collect in a written state, and
 * flush() copies that as a whole into the shown state, which rowText() and text() read. The push
 * methods build events into a queue that readEvent() empties from the front, so input arrives in
 * the order it was pushed.
 */
#include "platform/memory_terminal.hpp"

#include "platform/cp437.hpp"
#include "platform/keys.hpp"
#include "platform/pasted_text.hpp"

namespace pelto {

MemoryTerminal::MemoryTerminal(int width, int height, ScreenKind kind)
    : kind_(kind), written_({width, height}), shown_({width, height}) {}

void MemoryTerminal::writeCells(int x, int y, const Cell* cells, int count) {
    written_.write(x, y, cells, count);
}

void MemoryTerminal::setCursor(Point where, CursorShape shape) {
    cursor_ = where;
    shape_ = shape;
}

void MemoryTerminal::flush() {
    shown_ = written_;
    shownCursor_ = cursor_;
    shownShape_ = shape_;
    ++flushCount_;
}

// With an empty queue it returns false at once and leaves event untouched, whatever the timeout.
bool MemoryTerminal::readEvent(TerminalEvent& event, int) {
    if (events_.empty()) return false;
    event = events_.front();
    events_.pop_front();
    // Both grids change together: rowText() takes its width from written_ but reads shown_.
    if (event.kind == TerminalEvent::Kind::resize) {
        written_.resize(event.where);
        shown_.resize(event.where);
    }
    return true;
}

std::string MemoryTerminal::rowText(int y) const {
    return text(0, y, size().x);
}

std::string MemoryTerminal::text(int x, int y, int length) const {
    std::string out;
    for (int i = 0; i < length; ++i) out += static_cast<char>(cell(x + i, y).ch);
    return out;
}

void MemoryTerminal::pushKey(uint16_t code, uint8_t shiftState) {
    events_.push_back(keyEvent(code, shiftState));
}

void MemoryTerminal::pushText(std::string_view cp437Text) {
    for (char c : cp437Text) pushKey(kb::codeOfChar(static_cast<uint8_t>(c)));
}

void MemoryTerminal::pushUtf8(std::string_view utf8Text) {
    // The loop has no step of its own: decodeUtf8 moves pos past each character.
    for (size_t pos = 0; pos < utf8Text.size();) {
        const char32_t code = cp437::decodeUtf8(utf8Text, pos);
        const int ch = cp437::fromUnicode(code);
        if (ch >= 0) {
            pushKey(kb::codeOfChar(static_cast<uint8_t>(ch)));
            continue;
        }
        // The euro sign, which CP437 lacks, becomes noKey with foreign 0x20AC.
        TerminalEvent e = keyEvent(kb::noKey);
        e.foreign = code;
        events_.push_back(e);
    }
}

void MemoryTerminal::pushMouse(TerminalEvent::Kind kind, int x, int y, uint8_t buttons) {
    TerminalEvent e;
    e.kind = kind;
    e.where = {x, y};
    e.buttons = kind == TerminalEvent::Kind::mouseUp ? 0 : buttons;
    events_.push_back(e);
}

void MemoryTerminal::pushWheel(int x, int y, int wheel) {
    TerminalEvent e;
    e.kind = TerminalEvent::Kind::mouseWheel;
    e.where = {x, y};
    e.wheel = static_cast<int8_t>(wheel);
    events_.push_back(e);
}

void MemoryTerminal::pushPaste(std::string_view utf8Text) {
    TerminalEvent e;
    e.kind = TerminalEvent::Kind::paste;
    // Held by shared pointer, so copies of the event share one text.
    e.pasted = std::make_shared<const PastedText>(pastedTextOf(utf8Text, nullptr));
    events_.push_back(e);
}

void MemoryTerminal::pushResize(int width, int height) {
    TerminalEvent e;
    e.kind = TerminalEvent::Kind::resize;
    // Negative sizes become 0: (-5, 20) queues {0, 20}.
    e.where = {std::max(width, 0), std::max(height, 0)};
    events_.push_back(e);
}

}  // namespace pelto
