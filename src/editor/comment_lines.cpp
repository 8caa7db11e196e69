/*
 * Tells comment lines by their first bytes or by lying at or behind the tail's start, and moves
 * that start along for a partial copy.
 */
#include "editor/comment_lines.hpp"

#include <algorithm>

#include "editor/text_buffer.hpp"

namespace pelto {

bool CommentLines::holds(const TextBuffer& text, TextPos lineStart) const {
    if (marker.empty()) return false;
    if (tailStart >= 0 && lineStart >= tailStart) return true;
    const auto length = static_cast<TextPos>(marker.size());
    if (lineStart + length > text.textLength) return false;
    for (TextPos k = 0; k < length; ++k)
        if (text.charAt(lineStart + k) != static_cast<uint8_t>(marker[size_t(k)])) return false;
    return true;
}

CommentLines CommentLines::shiftedBy(TextPos from) const {
    // Clamped to 0, since a negative start would mean no tail: 100 seen from 40 becomes 60, 30
    // becomes 0.
    return {marker, tailStart < 0 ? -1 : std::max(tailStart - from, 0)};
}

}  // namespace pelto
