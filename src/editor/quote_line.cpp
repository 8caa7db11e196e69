/*
 * Detects quoted lines by a bounded search.
 */
#include "editor/quote_line.hpp"

#include <algorithm>

namespace pelto {

bool isQuoteLine(const TextBuffer& text, TextPos first, TextPos last) {
    // Keeps last on an existing character; empty text gives -1.
    last = std::min(last, text.textLength - 1);
    return first < last && text.findChar('>', first, last) >= 0;
}

}  // namespace pelto
