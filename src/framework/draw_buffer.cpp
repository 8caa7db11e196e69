/*
 * Fills one row of cells with characters and attributes, clipped to the buffer, and reads the "~"
 * markers of hot keys.
 */
#include "framework/draw_buffer.hpp"

namespace pelto {

void DrawBuffer::moveChar(int x, uint8_t ch, uint8_t attr, int count) {
    for (int i = x; i < x + count && i < width(); ++i) {
        if (i < 0) continue;
        setChar(at(i), ch);
        if (attr != 0) at(i).attr = attr;
    }
}

int DrawBuffer::moveStr(int x, std::string_view text, uint8_t attr) {
    int n = 0;
    for (char c : text) {
        if (x + n >= width()) break;
        if (x + n >= 0) {
            setChar(at(x + n), static_cast<uint8_t>(c));
            if (attr != 0) at(x + n).attr = attr;
        }
        // Columns left of 0 are counted but not stored, so the text keeps its place: "abcd" at x =
        // -2 puts "c" in column 0 and returns 4.
        ++n;
    }
    return n;
}

int DrawBuffer::moveCStr(int x, std::string_view text, uint8_t attr, uint8_t hotAttr) {
    int n = 0;
    bool hot = false;
    for (char c : text) {
        if (c == '~') {
            // A marker takes no column, so n stands still.
            hot = !hot;
            continue;
        }
        if (x + n >= width()) break;
        if (x + n >= 0) {
            setChar(at(x + n), static_cast<uint8_t>(c));
            at(x + n).attr = hot ? hotAttr : attr;
        }
        ++n;
    }
    return n;
}

int cstrLength(std::string_view text) {
    int n = 0;
    for (char c : text)
        if (c != '~') ++n;
    return n;
}

char hotKeyOf(std::string_view text) {
    auto p = text.find('~');
    // A marker at the very end has no letter after it.
    if (p == std::string_view::npos || p + 1 >= text.size()) return 0;
    return text[p + 1];
}

}  // namespace pelto
