#pragma once

#include <deque>
#include <string>
#include <string_view>

#include "platform/cell_grid.hpp"
#include "platform/terminal.hpp"

namespace pelto {

// A terminal in memory for tests: the screen is a cell grid to read back, input is a queue
// of events the test feeds. What is written shows only after flush(), as on a real terminal.
class MemoryTerminal : public Terminal {
  public:
    MemoryTerminal(int width, int height, ScreenKind kind = ScreenKind::colour);

    Point size() const override { return written_.size(); }
    ScreenKind screenKind() const override { return kind_; }
    void writeCells(int x, int y, const Cell* cells, int count) override;
    void setCursor(Point where, CursorShape shape) override;
    bool showsCursorShape() const override { return showsCursorShape_; }
    void setShowsCursorShape(bool shows) { showsCursorShape_ = shows; }
    void flush() override;
    void invalidate() override {}
    // Pops the next queued event; never waits.
    bool readEvent(TerminalEvent& event, int timeoutMs) override;
    void beep() override { ++beepCount_; }
    void suspend() override { ++suspendCount_; }
    void resume() override { ++resumeCount_; }
    void waitForKey() override { ++keyWaitCount_; }

    // The flushed screen. Cells outside it read as a blank.
    Cell cell(int x, int y) const { return shown_.at(x, y); }
    std::string rowText(int y) const;  // CP437
    std::string text(int x, int y, int length) const;
    Point cursorPosition() const { return shownCursor_; }
    CursorShape cursorShape() const { return shownShape_; }
    int flushCount() const { return flushCount_; }
    int beepCount() const { return beepCount_; }
    int suspendCount() const { return suspendCount_; }
    int resumeCount() const { return resumeCount_; }
    int keyWaitCount() const { return keyWaitCount_; }

    void pushKey(uint16_t code, uint8_t shiftState = 0);
    // Each CP437 byte as a typed character.
    void pushText(std::string_view cp437Text);
    // Each character of a UTF-8 text as typed on a UTF-8 terminal: those CP437 has as their
    // byte, the others as foreign keys.
    void pushUtf8(std::string_view utf8Text);
    // A release holds no buttons afterwards, whatever buttons says.
    void pushMouse(TerminalEvent::Kind kind, int x, int y, uint8_t buttons = mbLeftButton);
    // One notch of the wheel at a cell: -1 up, 1 down.
    void pushWheel(int x, int y, int wheel);
    // A paste as the terminal sends it between its markers (UTF-8).
    void pushPaste(std::string_view utf8Text);
    // The new size takes effect when the event is read, as with a real terminal.
    void pushResize(int width, int height);
    bool inputEmpty() const { return events_.empty(); }

  private:
    ScreenKind kind_;
    CellGrid written_;  // what writeCells put there
    CellGrid shown_;    // as of the last flush
    Point cursor_;
    CursorShape shape_ = CursorShape::hidden;
    Point shownCursor_;
    CursorShape shownShape_ = CursorShape::hidden;
    bool showsCursorShape_ = true;
    int flushCount_ = 0;
    int beepCount_ = 0;
    int suspendCount_ = 0;
    int resumeCount_ = 0;
    int keyWaitCount_ = 0;
    std::deque<TerminalEvent> events_;
};

}  // namespace pelto
