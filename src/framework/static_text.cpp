/*
 * Lays out a string row by row each time it is drawn, keeping no layout between calls. One
 * position runs through the text; each row takes words from it, writes them and moves it past the
 * blanks or line break that follow.
 */
#include "framework/static_text.hpp"

namespace pelto {

namespace {
constexpr char centreMark = 3;
constexpr char lineBreak = 13;
}  // namespace

StaticText::StaticText(const Rect& bounds, std::string_view aText) : View(bounds), text(aText) {
    growMode |= gfGrowHiX;
}

Palette StaticText::getPalette() const {
    return "\x06";
}

void StaticText::draw() {
    std::string s = getText();
    uint8_t colour = getColor(1);
    size_t len = s.size();
    auto width = static_cast<size_t>(std::max(size.x, 0));
    size_t p = 0;
    bool centre = false;
    DrawBuffer b(size.x);
    for (int y = 0; y < size.y; ++y) {
        b.moveChar(0, ' ', colour, size.x);
        if (p < len && s[p] == centreMark) {
            centre = true;
            ++p;
        }
        size_t start = p;
        // Take whole words while they fit; a word longer than the row is cut.
        size_t end = p;
        // i is where the next word is looked for, while end marks the last word that fitted.
        size_t i = p;
        while (i < len && s[i] != lineBreak) {
            size_t wordEnd = i;
            while (wordEnd < len && s[wordEnd] == ' ') ++wordEnd;
            while (wordEnd < len && s[wordEnd] != ' ' && s[wordEnd] != lineBreak) ++wordEnd;
            // The length includes the spaces between the words, so they must fit too.
            if (wordEnd - start > width) {
                // Only the first word of a row is cut: 14 letters in a width of 10 give 10 here
                // and 4 on the next row.
                if (end == start) end = start + width;
                break;
            }
            end = wordEnd;
            i = wordEnd;
        }
        size_t shown = end - start;
        // With width 20 and 7 characters shown, the text starts at column 6.
        int x = centre ? static_cast<int>((width - shown) / 2) : 0;
        b.moveStr(x, std::string_view(s).substr(start, shown), colour);
        writeLine(0, y, size.x, 1, b);
        p = end;
        while (p < len && s[p] == ' ') ++p;
        if (p < len && s[p] == lineBreak) {
            centre = false;
            ++p;
            if (p < len && s[p] == '\n') ++p;
        }
    }
}

}  // namespace pelto
