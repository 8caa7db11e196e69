#include "message/quote.hpp"

#include <new>
#include <string>
#include <vector>

#include "editor/replace_span.hpp"

namespace pelto {

namespace {

// The starts of the lines that hold a marked character.
std::vector<TextPos> markedLineStarts(const TextBuffer& b) {
    std::vector<TextPos> starts;
    if (!b.hasMarked()) return starts;
    // lineAfter gives line starts, so only the first needs startOfLine.
    for (TextPos p = b.startOfLine(b.markStart); p < b.markEnd; p = b.lineAfter(p))
        starts.push_back(p);
    return starts;
}

// The whole run as one change, so the store grows once; false, changing nothing, without
// memory.
bool quoteAtOnce(TextBuffer& b, const std::vector<TextPos>& starts, std::string_view quote) {
    std::string result;
    try {
        result.reserve(starts.back() - starts.front() + starts.size() * quote.size());
        for (size_t i = 0; i + 1 < starts.size(); ++i) {
            result += quote;
            const size_t kept = result.size();
            result.resize(kept + (starts[i + 1] - starts[i]));
            b.copyOut(result.data() + kept, starts[i], starts[i + 1] - 1);
        }
        result += quote;
    } catch (const std::bad_alloc&) {
        return false;
    }
    return replaceSpan(b, starts.front(), starts.back(), result);
}

// One line after the other, stopping at the first insertion that cannot get memory.
void quoteLineByLine(TextBuffer& b, const std::vector<TextPos>& starts, std::string_view quote) {
    TextPos shift = 0;
    for (const TextPos start : starts) {
        b.setMarks(start + shift, start + shift, false);
        if (!b.replaceMarked(quote.data(), static_cast<int32_t>(quote.size()), false)) return;
        shift += static_cast<TextPos>(quote.size());
    }
}

}  // namespace

void quoteMarkedLines(TextBuffer& buffer, std::string_view quote) {
    std::vector<TextPos> starts;
    try {
        starts = markedLineStarts(buffer);
    } catch (const std::bad_alloc&) {
        buffer.reportOutOfMemory();
        return;
    }
    if (starts.empty()) return;
    buffer.lockUpdates();
    if (quote.empty())
        buffer.setMarks(starts.back(), starts.back(), false);
    else if (!quoteAtOnce(buffer, starts, quote))
        quoteLineByLine(buffer, starts, quote);
    buffer.unlockUpdates();
}

}  // namespace pelto
