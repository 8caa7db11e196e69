#pragma once

#include <memory>
#include <string>
#include <vector>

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
    // What a cell shows: its characters, curses attributes and colour pair, its cells, and
    // whether it is a cluster whose width terminals disagree on ("loose"), written after curses
    // is done so that it cannot shift what follows.
    struct CellGlyph {
        wchar_t text[6]{};  // curses holds up to five per cell
        unsigned attrs = 0;
        short pair = 0;
        int cells = 1;
        bool rightHalf = false;  // the right half of a wide character
        bool loose = false;
    };
    CellGlyph glyphAt(int x, int y) const;
    void drawRow(int y);
    void drawLooseClusters();
    // Writes past curses, at the terminal's cursor.
    void writeRaw(const CellGlyph& glyph);
    // The glyph as the terminal can show it: itself, or its ASCII stand-in where the locale's
    // character set lacks it.
    wchar_t shownGlyph(char32_t glyph) const;
    void drawCursor();
    // Sends the cursor style of the shape where the terminal can set one (DECSCUSR).
    void sendCursorStyle();
    void resetCursorStyle();

    screen* screen_ = nullptr;
    ScreenKind kind_ = ScreenKind::monochrome;
    bool boldForBright_ = false;   // the terminal has only 8 colours
    CellGrid cells_;               // as written
    CellGrid shown_;               // as on the terminal
    std::vector<bool> looseRows_;  // rows drawn with loose clusters on them
    bool allChanged_ = true;       // shown_ is not to be trusted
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
