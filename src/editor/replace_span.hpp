#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "editor/text_buffer.hpp"

namespace pelto {

// Replaces the text from .. to (end excluded) by text in one change through replaceMarked, the
// cursor behind the new text and nothing selected. Work over a whole block goes through here so
// that the gap moves once and the store grows once, however many places change. foreign holds
// the characters that CP437 lacks in text (positions relative to text, ascending); kept the
// pieces of text that are copies of the old text, so that undo keeps only what differs. When
// the store cannot grow to the new length it returns false and nothing is changed or reported,
// so the caller can fall back to changing one place at a time.
bool replaceSpan(TextBuffer& buffer, TextPos from, TextPos to, std::string_view text,
                 std::span<const ForeignChar> foreign = {}, std::span<const KeptPiece> kept = {});

// Carries the characters that CP437 lacks from a span of the text into the span's rewritten
// text, which takes the old bytes over piece by piece in ascending order, and keeps the list of
// those pieces.
class CarriedForeign {
  public:
    // Those in from .. to-1; nothing to do (and no copy) while the text holds none.
    CarriedForeign(const TextBuffer& buffer, TextPos from, TextPos to);
    // The old bytes from .. to-1 now stand at `at` of the new text.
    void moved(TextPos from, TextPos to, int32_t at);
    // Ascending positions relative to the new text.
    std::span<const ForeignChar> result() const { return carried_; }
    // The pieces taken over, absolute positions of the old text.
    std::span<const KeptPiece> kept() const { return kept_; }

  private:
    TextPos base_;
    std::vector<ForeignChar> old_;  // relative to base_
    size_t next_ = 0;               // the first of old_ not passed yet
    std::vector<ForeignChar> carried_;
    std::vector<KeptPiece> kept_;
};

}  // namespace pelto
