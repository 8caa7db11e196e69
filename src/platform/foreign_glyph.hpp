#pragma once

#include <array>
#include <string>

#include "platform/grapheme_clusters.hpp"

namespace pelto {

// How the terminal shows a character that CP437 lacks: the character itself where the terminal
// can draw it; otherwise a placeholder, marked so that it is not taken for a "?" of the text.
struct ForeignGlyph {
    wchar_t glyph;
    bool marked;
};

inline constexpr wchar_t foreignStandIn = L'?';

// Decided by wcwidth under the current LC_CTYPE: whether the terminal's character set has it.
ForeignGlyph foreignGlyph(char32_t code);

// The cells such a character takes on its own: grapheme::codeWidth where the terminal can draw
// it, 1 for the placeholder.
int cellWidth(char32_t code);

// The cells of a character or cluster code as drawing gives them, cellWidth for each of its code
// points.
grapheme::ClusterWidth clusterWidth(char32_t code);

// cellWidth remembered for the characters asked before: drawing asks for the same ones row after
// row, and asking the locale each time would cost more than the rest of a row. What it remembers
// holds while the locale stays, so take it with cellWidths() anew for each pass over a text (a
// row drawn, a walk through a line).
class CellWidths {
  public:
    int of(char32_t code) {
        Slot& slot = slots_[code % slotCount];
        if (slot.code != code) slot = {code, cellWidth(code)};
        return slot.width;
    }

  private:
    friend CellWidths& cellWidths();
    static constexpr char32_t noCode = 0xFFFFFFFF;
    static constexpr size_t slotCount = 1024;
    struct Slot {
        char32_t code = noCode;
        int width = 0;
    };
    std::array<Slot, slotCount> slots_{};
    std::string locale_;  // the LC_CTYPE locale the widths were asked under
};

// This thread's remembered widths, forgotten when the locale has changed since.
CellWidths& cellWidths();

}  // namespace pelto
