#include "platform/foreign_glyph.hpp"

#include <cwchar>

namespace pelto {

ForeignGlyph foreignGlyph(char32_t code) {
    // Wide, combining and unprintable characters would shift every cell after them.
    if (code <= 0x10FFFF && wcwidth(static_cast<wchar_t>(code)) == 1)
        return {static_cast<wchar_t>(code), false};
    return {foreignStandIn, true};
}

}  // namespace pelto
