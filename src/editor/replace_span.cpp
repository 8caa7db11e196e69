/*
 * Swaps a span of text as one marked insertion, and tracks which old bytes, with their foreign
 * characters, survive into the new text.
 */
#include "editor/replace_span.hpp"

#include <cstdint>
#include <limits>

namespace pelto {

bool replaceSpan(TextBuffer& buffer, TextPos from, TextPos to, std::string_view text,
                 std::span<const ForeignChar> foreign, std::span<const KeptPiece> kept) {
    const int64_t newLength = int64_t{buffer.textLength} - (to - from) + int64_t(text.size());
    // The store grows before the marks are set, so a failure here leaves them as they were; a
    // shorter or equal length skips this.
    if (newLength > buffer.textLength && (newLength > std::numeric_limits<int32_t>::max() ||
                                          !buffer.resizeStore(static_cast<int32_t>(newLength))))
        return false;
    buffer.setMarks(from, to, false);
    return buffer.insertTextWithForeign(text.data(), static_cast<int32_t>(text.size()), foreign,
                                        false, kept);
}

CarriedForeign::CarriedForeign(const TextBuffer& buffer, TextPos from, TextPos to) : base_(from) {
    if (buffer.holdsForeign()) old_ = buffer.foreignIn(from, to);
}

void CarriedForeign::moved(TextPos from, TextPos to, int32_t at) {
    if (from < to) kept_.push_back({from, to, at});
    // Pieces come in ascending order, so what lies before this one is never needed again.
    while (next_ < old_.size() && old_[next_].pos + base_ < from) ++next_;
    // With base_ 100, a character at pos 5 in a piece from 103 moved to 20 lands at 22.
    for (; next_ < old_.size() && old_[next_].pos + base_ < to; ++next_)
        carried_.push_back({at + (old_[next_].pos + base_ - from), old_[next_].code});
}

}  // namespace pelto
