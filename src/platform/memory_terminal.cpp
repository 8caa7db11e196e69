#include "platform/memory_terminal.hpp"

#include <algorithm>

#include "platform/keys.hpp"

namespace pelto {

MemoryTerminal::MemoryTerminal(int width, int height, ScreenKind kind)
    : size_{std::max(width, 0), std::max(height, 0)},
      kind_(kind),
      written_(static_cast<size_t>(size_.x * size_.y)),
      shown_(written_) {}

void MemoryTerminal::writeCells(int x, int y, const Cell* cells, int count) {
    if (y < 0 || y >= size_.y) return;
    for (int i = 0; i < count; ++i)
        if (x + i >= 0 && x + i < size_.x) written_[y * size_.x + x + i] = cells[i];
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

bool MemoryTerminal::readEvent(TerminalEvent& event, int) {
    if (events_.empty()) return false;
    event = events_.front();
    events_.pop_front();
    if (event.kind == TerminalEvent::Kind::resize) {
        resizeGrid(written_, size_, event.where);
        resizeGrid(shown_, size_, event.where);
        size_ = event.where;
    }
    return true;
}

Cell MemoryTerminal::cell(int x, int y) const {
    if (x < 0 || y < 0 || x >= size_.x || y >= size_.y) return Cell{};
    return shown_[y * size_.x + x];
}

std::string MemoryTerminal::rowText(int y) const {
    return text(0, y, size_.x);
}

std::string MemoryTerminal::text(int x, int y, int length) const {
    std::string out;
    for (int i = 0; i < length; ++i) out += static_cast<char>(cell(x + i, y).ch);
    return out;
}

void MemoryTerminal::pushKey(uint16_t code, uint8_t shiftState) {
    TerminalEvent e;
    e.kind = TerminalEvent::Kind::key;
    e.keyCode = code;
    e.shiftState = shiftState;
    events_.push_back(e);
}

void MemoryTerminal::pushText(std::string_view cp437Text) {
    for (char c : cp437Text) pushKey(kb::codeOfChar(static_cast<uint8_t>(c)));
}

void MemoryTerminal::pushMouse(TerminalEvent::Kind kind, int x, int y, uint8_t buttons) {
    TerminalEvent e;
    e.kind = kind;
    e.where = {x, y};
    e.buttons = buttons;
    events_.push_back(e);
}

void MemoryTerminal::pushResize(int width, int height) {
    TerminalEvent e;
    e.kind = TerminalEvent::Kind::resize;
    e.where = {std::max(width, 0), std::max(height, 0)};
    events_.push_back(e);
}

void MemoryTerminal::resizeGrid(std::vector<Cell>& grid, Point from, Point to) {
    std::vector<Cell> resized(static_cast<size_t>(to.x * to.y));
    for (int y = 0; y < std::min(from.y, to.y); ++y)
        for (int x = 0; x < std::min(from.x, to.x); ++x)
            resized[y * to.x + x] = grid[y * from.x + x];
    grid = std::move(resized);
}

}  // namespace pelto
