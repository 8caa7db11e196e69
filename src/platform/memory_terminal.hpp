#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/terminal.hpp"

namespace pelto {

// A terminal in memory for tests: the screen is a grid to read back, input a queue to feed.
class MemoryTerminal : public Terminal {
  public:
    MemoryTerminal(int width, int height, ScreenKind kind = ScreenKind::colour);

    Point size() const override { return size_; }
    ScreenKind screenKind() const override { return kind_; }
    void writeCells(int x, int y, const Cell* cells, int count) override;
    void setCursor(Point where, CursorShape shape) override;
    void flush() override { ++flushCount_; }
    void invalidate() override {}
    bool readEvent(TerminalEvent& event, int timeoutMs) override;
    void suspend() override { ++suspendCount_; }
    void resume() override { ++resumeCount_; }

    // --- reading the screen
    Cell cell(int x, int y) const;
    std::string rowText(int y) const;               // CP437
    std::string text(int x, int y, int len) const;  // CP437
    Point cursorPosition() const { return cursor_; }
    CursorShape cursorShape() const { return shape_; }
    int flushCount() const { return flushCount_; }
    int suspendCount() const { return suspendCount_; }
    int resumeCount() const { return resumeCount_; }

    // --- feeding input
    void pushKey(uint16_t keyCode, uint8_t shiftState = 0);
    void pushText(std::string_view cp437Text);
    void pushMouse(TerminalEvent::Kind kind, int x, int y, uint8_t buttons = mbLeftButton);
    void pushResize(int width, int height);
    bool inputEmpty() const { return input_.empty(); }

  private:
    Point size_;
    ScreenKind kind_;
    std::vector<Cell> cells_;
    std::deque<TerminalEvent> input_;
    Point cursor_;
    CursorShape shape_ = CursorShape::hidden;
    int flushCount_ = 0;
    int suspendCount_ = 0;
    int resumeCount_ = 0;
};

}  // namespace pelto
