#pragma once

namespace pelto {

// How the terminal shows a character that CP437 lacks: the character itself where the terminal
// can draw it; otherwise a placeholder, marked so that it is not taken for a "?" of the text.
struct ForeignGlyph {
    wchar_t glyph;
    bool marked;
};

inline constexpr wchar_t foreignStandIn = L'?';

// Decided by wcwidth under the current LC_CTYPE, as cellWidth is.
ForeignGlyph foreignGlyph(char32_t code);

// The cells such a character takes: 2 for a wide one (East Asian, most emoji), 0 for one that
// joins the character before it (a combining mark, a zero-width character), 1 for any other,
// the placeholder included.
int cellWidth(char32_t code);

}  // namespace pelto
