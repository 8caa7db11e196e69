#pragma once

namespace pelto {

// How the terminal shows a character that CP437 lacks: the character itself where the terminal
// draws it one cell wide; otherwise a placeholder, marked so that it is not taken for a "?" of
// the text.
struct ForeignGlyph {
    wchar_t glyph;
    bool marked;
};

inline constexpr wchar_t foreignStandIn = L'?';

// Decided by wcwidth under the current LC_CTYPE.
ForeignGlyph foreignGlyph(char32_t code);

}  // namespace pelto
