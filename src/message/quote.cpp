#include "message/quote.hpp"

#include <cstring>
#include <limits>
#include <new>
#include <optional>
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

// The whole run as one change, written into place: the store grows once and no copy of the
// block is made. False, changing nothing, without memory.
bool quoteAtOnce(TextBuffer& b, const std::vector<TextPos>& starts, std::string_view quote,
                 std::span<const ForeignChar> quoteForeign) {
    const TextPos from = starts.front();
    const auto q = static_cast<int64_t>(quote.size());
    const int64_t newLength = (starts.back() - from) + q * static_cast<int64_t>(starts.size());
    if (newLength > std::numeric_limits<int32_t>::max()) return false;
    std::optional<CarriedForeign> foreign;
    try {
        foreign.emplace(b, from, starts.back());
        if (b.holdsForeign() || !quoteForeign.empty())
            for (size_t i = 0; i < starts.size(); ++i) {
                foreign->added(quoteForeign, static_cast<int32_t>(starts[i] - from + i * q));
                if (i + 1 < starts.size())
                    foreign->moved(starts[i], starts[i + 1],
                                   static_cast<int32_t>(starts[i] - from + (i + 1) * q));
            }
    } catch (const std::bad_alloc&) {
        return false;
    }
    // From the last line back, each line moves up by the quotes before it and its own, so no
    // byte is overwritten before it has moved.
    const auto rewrite = [&](uint8_t* span) {
        int64_t end = newLength - q;
        std::memcpy(span + end, quote.data(), q);
        for (size_t i = starts.size() - 1; i-- > 0;) {
            const TextPos length = starts[i + 1] - starts[i];
            end -= length;
            std::memmove(span + end, span + (starts[i] - from), length);
            end -= q;
            std::memcpy(span + end, quote.data(), q);
        }
    };
    return b.rewriteSpan(from, starts.back(), static_cast<int32_t>(newLength), foreign->result(),
                         rewrite);
}

// One line after the other, stopping at the first insertion that cannot get memory.
void quoteLineByLine(TextBuffer& b, const std::vector<TextPos>& starts, std::string_view quote,
                     std::span<const ForeignChar> quoteForeign) {
    TextPos shift = 0;
    for (const TextPos start : starts) {
        b.setMarks(start + shift, start + shift, false);
        if (!b.insertTextWithForeign(quote.data(), static_cast<int32_t>(quote.size()), quoteForeign,
                                     false))
            return;
        shift += static_cast<TextPos>(quote.size());
    }
}

}  // namespace

void quoteMarkedLines(TextBuffer& buffer, std::string_view quote,
                      std::span<const ForeignChar> foreign) {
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
    else if (!quoteAtOnce(buffer, starts, quote, foreign))
        quoteLineByLine(buffer, starts, quote, foreign);
    buffer.unlockUpdates();
}

}  // namespace pelto
