#pragma once

#include <memory>
#include <string>

#include "platform/cell_grid.hpp"
#include "platform/key_decoder.hpp"
#include "platform/terminal.hpp"

struct screen;

namespace pelto {

// The real terminal: output through ncursesw, input read from the terminal and decoded by
// KeyDecoder. Only one may exist at a time. The terminal is put back as the shell expects it on
// every way out: destruction, exit(), and the signals that end the program.
class NcursesTerminal : public Terminal {
  public:
    // Takes the terminal of standard input and output; nullptr when there is none or its type
    // is unknown.
    static std::unique_ptr<NcursesTerminal> open();
    ~NcursesTerminal() override;
    NcursesTerminal(const NcursesTerminal&) = delete;
    NcursesTerminal& operator=(const NcursesTerminal&) = delete;

    Point size() const override { return cells_.size(); }
    ScreenKind screenKind() const override { return kind_; }
    void writeCells(int x, int y, const Cell* cells, int count) override;
    void setCursor(Point where, CursorShape shape) override;
    bool showsCursorShape() const override { return !defaultStyle_.empty(); }
    void flush() override;
    void invalidate() override;
    bool readEvent(TerminalEvent& event, int timeoutMs) override;
    void beep() override;
    void suspend() override;
    void resume() override;
    void waitForKey() override;

    // Puts the terminal back as the shell expects it; called on destruction and at exit().
    void restore();

  private:
    NcursesTerminal() = default;
    bool start();
    void setUpColours();
    // The curses attribute and colour pair that show a text attribute.
    void cursesAttributes(uint8_t attr, unsigned& attrs, short& pair) const;
    void takeWindowSize();
    void drawRow(int y);
    // The glyph as the terminal can show it: itself, or its ASCII stand-in where the locale's
    // character set lacks it.
    wchar_t shownGlyph(char32_t glyph) const;
    void drawCursor();
    // Sends the cursor style of the shape where the terminal can set one (DECSCUSR).
    void sendCursorStyle();
    void resetCursorStyle();

    screen* screen_ = nullptr;
    ScreenKind kind_ = ScreenKind::monochrome;
    bool boldForBright_ = false;  // the terminal has only 8 colours
    CellGrid cells_;              // as written
    CellGrid shown_;              // as on the terminal
    bool allChanged_ = true;      // shown_ is not to be trusted
    Point cursor_;
    CursorShape shape_ = CursorShape::underline;
    int cursorVisibility_ = -1;  // as last sent to curses; -1 unknown
    // The terminal's cursor style sequences for a block, a line and its own default; empty
    // where it cannot change the style.
    std::string blockStyle_, lineStyle_, defaultStyle_;
    const std::string* styleSent_ = nullptr;  // null: the terminal's own style
    KeyDecoder decoder_;
    bool utf8_ = true;  // the locale's character set is UTF-8
    // What the terminal is asked for (mouse reports, paste markers) and how that is undone.
    std::string modesOn_, modesOff_;
    std::string lastLine_;  // sent after the screen is handed back
    bool suspended_ = false;
    bool resizePending_ = false;
    bool started_ = false;
};

}  // namespace pelto
