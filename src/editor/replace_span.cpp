#include "editor/replace_span.hpp"

#include <cstdint>
#include <limits>

namespace pelto {

bool replaceSpan(TextBuffer& buffer, TextPos from, TextPos to, std::string_view text) {
    const int64_t newLength = int64_t{buffer.textLength} - (to - from) + int64_t(text.size());
    if (newLength > buffer.textLength && (newLength > std::numeric_limits<int32_t>::max() ||
                                          !buffer.resizeStore(static_cast<int32_t>(newLength))))
        return false;
    buffer.setMarks(from, to, false);
    return buffer.replaceMarked(text.data(), static_cast<int32_t>(text.size()), false);
}

}  // namespace pelto
