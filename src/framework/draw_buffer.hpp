#pragma once

#include <string_view>
#include <vector>

#include "platform/terminal.hpp"

namespace pelto {

// One row of cells, filled before it is written to a view.
class DrawBuffer {
  public:
    explicit DrawBuffer(int width = 256) : cells_(static_cast<size_t>(std::max(width, 1))) {}

    int width() const { return static_cast<int>(cells_.size()); }
    Cell* data() { return cells_.data(); }
    const Cell* data() const { return cells_.data(); }
    Cell& operator[](int i) { return cells_[static_cast<size_t>(i)]; }

    // Fills count cells from x with ch; an attribute of 0 keeps the cells' attributes.
    void moveChar(int x, uint8_t ch, uint8_t attr, int count);
    // Copies text from x; returns the number of cells written.
    int moveStr(int x, std::string_view text, uint8_t attr);
    // Copies text from x, drawing what stands between "~" pairs in hotAttr; returns cells written.
    int moveCStr(int x, std::string_view text, uint8_t attr, uint8_t hotAttr);
    void putAttribute(int x, uint8_t attr) { at(x).attr = attr; }
    void putUnderline(int x) { at(x).underline = true; }
    void putChar(int x, uint8_t ch) { setChar(at(x), ch); }
    // A character that CP437 lacks, shown in place of the cell's character.
    void putForeign(int x, char32_t code) { at(x).foreign = code; }
    // A character of no width drawn over the cell's.
    void putMark(int x, char32_t code) { at(x).mark = code; }

  private:
    Cell& at(int x) { return cells_[static_cast<size_t>(x)]; }
    static void setChar(Cell& cell, uint8_t ch) {
        cell.ch = ch;
        cell.foreign = 0;
        cell.mark = 0;
        cell.underline = false;
    }
    std::vector<Cell> cells_;
};

// The length of a text with "~" markers removed.
int cstrLength(std::string_view text);
// The hot-key letter of a text: the first character between "~" pairs, or 0.
char hotKeyOf(std::string_view text);

}  // namespace pelto
