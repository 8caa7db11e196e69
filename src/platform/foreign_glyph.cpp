#include "platform/foreign_glyph.hpp"

#include <cwchar>

namespace pelto {

namespace {

// -1 where the terminal cannot draw it (unprintable, or not in the locale's character set).
int terminalWidth(char32_t code) {
    return code <= 0x10FFFF ? wcwidth(static_cast<wchar_t>(code)) : -1;
}

}  // namespace

ForeignGlyph foreignGlyph(char32_t code) {
    if (terminalWidth(code) >= 0) return {static_cast<wchar_t>(code), false};
    return {foreignStandIn, true};
}

int cellWidth(char32_t code) {
    const int width = terminalWidth(code);
    return width < 0 ? 1 : width;
}

}  // namespace pelto
