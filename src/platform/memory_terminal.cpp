#include "platform/memory_terminal.hpp"

#include "platform/keys.hpp"

namespace pelto {

MemoryTerminal::MemoryTerminal(int width, int height, ScreenKind kind)
    : size_{width, height}, kind_(kind), cells_(static_cast<size_t>(width * height)) {}

void MemoryTerminal::writeCells(int x, int y, const Cell* cells, int count) {
    if (y < 0 || y >= size_.y) return;
    for (int i = 0; i < count; ++i)
        if (x + i >= 0 && x + i < size_.x)
            cells_[static_cast<size_t>(y * size_.x + x + i)] = cells[i];
}

void MemoryTerminal::setCursor(Point where, CursorShape shape) {
    cursor_ = where;
    shape_ = shape;
}

bool MemoryTerminal::readEvent(TerminalEvent& event, int) {
    if (input_.empty()) return false;
    event = input_.front();
    input_.pop_front();
    if (event.kind == TerminalEvent::Kind::resize) {
        size_ = event.where;
        cells_.assign(static_cast<size_t>(size_.x * size_.y), Cell{});
    }
    return true;
}

Cell MemoryTerminal::cell(int x, int y) const {
    if (x < 0 || y < 0 || x >= size_.x || y >= size_.y) return {};
    return cells_[static_cast<size_t>(y * size_.x + x)];
}

std::string MemoryTerminal::rowText(int y) const {
    return text(0, y, size_.x);
}

std::string MemoryTerminal::text(int x, int y, int len) const {
    std::string s;
    for (int i = 0; i < len; ++i) s += static_cast<char>(cell(x + i, y).ch);
    return s;
}

void MemoryTerminal::pushKey(uint16_t keyCode, uint8_t shiftState) {
    TerminalEvent e;
    e.kind = TerminalEvent::Kind::key;
    e.keyCode = keyCode;
    e.shiftState = shiftState;
    input_.push_back(e);
}

void MemoryTerminal::pushText(std::string_view text) {
    for (char c : text) {
        auto ch = static_cast<uint8_t>(c);
        pushKey(static_cast<uint16_t>((kb::scanCodeOfLetter(c) << 8) | ch));
    }
}

void MemoryTerminal::pushMouse(TerminalEvent::Kind kind, int x, int y, uint8_t buttons) {
    TerminalEvent e;
    e.kind = kind;
    e.where = {x, y};
    e.buttons = kind == TerminalEvent::Kind::mouseUp ? 0 : buttons;
    input_.push_back(e);
}

void MemoryTerminal::pushResize(int width, int height) {
    TerminalEvent e;
    e.kind = TerminalEvent::Kind::resize;
    e.where = {width, height};
    input_.push_back(e);
}

}  // namespace pelto
