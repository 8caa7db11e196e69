#include "editor/text_buffer.hpp"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "editor/editor_query.hpp"
#include "editor/line_cells.hpp"
#include "editor/word_letters.hpp"
#include "platform/grapheme_clusters.hpp"
#include "platform/store_memory.hpp"

namespace pelto {

namespace {

constexpr uint8_t CR = 13;
constexpr uint8_t LF = 10;
constexpr int64_t storeStep = 4096;

// Sixteen byte lanes; GCC and Clang turn operations on them into the target's SIMD instructions.
using ByteLanes = uint8_t __attribute__((vector_size(16)));

// All ones (-1) in each lane whose byte at p is ch.
ByteLanes matches(const uint8_t* p, ByteLanes ch) {
    ByteLanes bytes;
    std::memcpy(&bytes, p, sizeof bytes);
    return reinterpret_cast<ByteLanes>(bytes == ch);
}

// Counts CR bytes at memory speed. Each lane counts its hits in one byte, which cannot overflow
// within 255 rounds; four counters keep the compares independent of each other.
int32_t countCR(const uint8_t* p, size_t n) {
    constexpr size_t lanes = sizeof(ByteLanes);
    const ByteLanes cr = ByteLanes{} + CR;
    int32_t total = 0;
    while (n >= 4 * lanes) {
        const size_t rounds = std::min<size_t>(n / (4 * lanes), 255);
        ByteLanes h0{}, h1{}, h2{}, h3{};
        for (size_t r = 0; r < rounds; ++r, p += 4 * lanes) {
            h0 -= matches(p, cr);
            h1 -= matches(p + lanes, cr);
            h2 -= matches(p + 2 * lanes, cr);
            h3 -= matches(p + 3 * lanes, cr);
        }
        n -= rounds * 4 * lanes;
        for (size_t i = 0; i < lanes; ++i) total += h0[i] + h1[i] + h2[i] + h3[i];
    }
    for (size_t i = 0; i < n; ++i) total += p[i] == CR;
    return total;
}

}  // namespace

TextBuffer::TextBuffer(int32_t capacity) : storeSize(std::max(capacity, 0)) {}

TextBuffer::~TextBuffer() {
    // Overrides are gone by now; the default release is the only one.
    TextBuffer::freeStore();
}

void TextBuffer::initStore() {
    valid = allocStore();
    if (!valid) {
        reportOutOfMemory();
        storeSize = 0;
    }
    setTextLength(0);
}

bool TextBuffer::allocStore() {
    store = allocateStoreMemory(static_cast<size_t>(storeSize));
    return store != nullptr;
}

void TextBuffer::freeStore() {
    freeStoreMemory(store, static_cast<size_t>(storeSize));
    store = nullptr;
}

void TextBuffer::reportOutOfMemory() {
    editorQuery(qryOutOfMemory, nullptr);
}

bool TextBuffer::resizeStoreInSteps(int32_t n) {
    const int64_t wanted =
        n <= 0 ? storeStep : (int64_t{n} + storeStep - 1) / storeStep * storeStep;
    if (wanted > std::numeric_limits<int32_t>::max()) return false;
    const auto size = static_cast<int32_t>(wanted);
    if (size == storeSize) return true;
    if (size > storeSize) {
        uint8_t* grown = resizeStoreMemory(store, storeSize, size);
        if (grown == nullptr) return false;
        store = grown;
    }
    const int32_t tail = textLength - cursor;
    std::memmove(store + size - tail, store + storeSize - tail, tail);
    if (size < storeSize) {
        uint8_t* shrunk = resizeStoreMemory(store, storeSize, size);
        if (shrunk == nullptr) {
            // The larger block stays in use: its text goes back to its end.
            std::memmove(store + storeSize - tail, store + size - tail, tail);
            return false;
        }
        store = shrunk;
    }
    storeSize = size;
    gapSize = storeSize - textLength;
    return true;
}

TextPos TextBuffer::findChar(uint8_t ch, TextPos from, TextPos to) const {
    if (from == to) return charAt(from) == ch ? from : -1;
    const uint8_t* hit;
    if (from < to) {
        const TextPos lo = std::max(from, 0);
        const TextPos hi = std::min(to, textLength - 1);
        if (lo < cursor) {
            const TextPos end = std::min(hi, cursor - 1);
            if (lo <= end &&
                (hit = static_cast<const uint8_t*>(std::memchr(store + lo, ch, end - lo + 1))))
                return static_cast<TextPos>(hit - store);
        }
        const TextPos start = std::max(lo, cursor);
        if (start <= hi && (hit = static_cast<const uint8_t*>(
                                std::memchr(store + start + gapSize, ch, hi - start + 1))))
            return static_cast<TextPos>(hit - store) - gapSize;
        return -1;
    }
    const TextPos hi = std::min(from, textLength - 1);
    const TextPos lo = std::max(to, 0);
    const TextPos start = std::max(lo, cursor);
    if (start <= hi &&
        (hit = static_cast<const uint8_t*>(memrchr(store + start + gapSize, ch, hi - start + 1))))
        return static_cast<TextPos>(hit - store) - gapSize;
    const TextPos end = std::min(hi, cursor - 1);
    if (lo <= end && (hit = static_cast<const uint8_t*>(memrchr(store + lo, ch, end - lo + 1))))
        return static_cast<TextPos>(hit - store);
    return -1;
}

int32_t TextBuffer::countLines(TextPos pos, int32_t count) const {
    const TextPos lo = std::max(pos, 0);
    const TextPos hi = std::min<int64_t>(int64_t{pos} + std::max(count, 0), textLength);
    if (lo >= hi) return 0;
    int32_t lines = 0;
    if (lo < cursor) lines += countCR(store + lo, std::min(hi, cursor) - lo);
    const TextPos start = std::max(lo, cursor);
    if (start < hi) lines += countCR(store + start + gapSize, hi - start);
    return lines;
}

TextPos TextBuffer::startOfLine(TextPos pos) const {
    if (pos <= 0) return pos;
    TextPos q = std::max(findChar(CR, pos - 1, 0), 0);
    if (charAt(q) == CR) ++q;
    // Also without a CR: a text that begins with LF starts its first line at 1.
    if (charAt(q) == LF) ++q;
    return q;
}

TextPos TextBuffer::endOfLine(TextPos pos) const {
    if (pos >= textLength) return pos;
    const TextPos cr = findChar(CR, pos, textLength - 1);
    return cr < 0 ? textLength : cr;
}

TextPos TextBuffer::charAfter(TextPos pos) const {
    if (pos >= textLength) return pos;
    if (pos + 1 < textLength && charAt(pos) == CR && charAt(pos + 1) == LF) return pos + 2;
    if (!holdsForeign()) return pos + 1;
    grapheme::ClusterBreaker breaker;
    breaker.startsCluster(codeAt(*this, pos));
    for (++pos; pos < textLength; ++pos) {
        // A byte of the text starts a cluster: no CP437 character joins the one before it.
        const char32_t code = foreignAt(pos);
        if (code == 0 || breaker.startsCluster(code)) break;
    }
    return pos;
}

TextPos TextBuffer::charBefore(TextPos pos) const {
    if (pos <= 0) return pos;
    if (pos >= 2 && charAt(pos - 2) == CR && charAt(pos - 1) == LF) return pos - 2;
    --pos;
    if (!holdsForeign() || foreignAt(pos) == 0) return pos;
    // Back to where a cluster surely starts, then forward through the clusters from there.
    TextPos from = pos;
    while (from > 0 && foreignAt(from) != 0 &&
           !grapheme::startsSurely(codeAt(*this, from - 1), foreignAt(from)))
        --from;
    grapheme::ClusterBreaker breaker;
    TextPos start = from;
    for (TextPos p = from; p <= pos; ++p)
        if (breaker.startsCluster(codeAt(*this, p))) start = p;
    return start;
}

bool TextBuffer::joinsBefore(TextPos pos) const {
    if (!holdsForeign() || pos <= 0 || pos >= textLength || foreignAt(pos) == 0) return false;
    return charBefore(pos + 1) != pos;
}

TextPos TextBuffer::lineAfter(TextPos pos) const {
    return charAfter(endOfLine(pos));
}

TextPos TextBuffer::lineBefore(TextPos pos) const {
    return startOfLine(charBefore(pos));
}

TextPos TextBuffer::wordAfter(TextPos pos) const {
    while (pos < textLength && isWordLetter(charAt(pos))) pos = charAfter(pos);
    while (pos < textLength && !isWordLetter(charAt(pos))) pos = charAfter(pos);
    return pos;
}

TextPos TextBuffer::wordBefore(TextPos pos) const {
    while (pos > 0 && !isWordLetter(charAt(charBefore(pos)))) pos = charBefore(pos);
    while (pos > 0 && isWordLetter(charAt(charBefore(pos)))) pos = charBefore(pos);
    return pos;
}

TextPos TextBuffer::moveLines(TextPos pos, int32_t count) const {
    TextPos p = startOfLine(pos);
    const int16_t col = columnOf(p, pos);
    for (int64_t steps = count < 0 ? -int64_t{count} : count; steps > 0; --steps) {
        const TextPos next = count < 0 ? lineBefore(p) : lineAfter(p);
        // A step that stays put is a fixed point: the first or last line was reached.
        if (next == p) return p;
        p = next;
    }
    return posAtColumn(p, col);
}

int16_t TextBuffer::columnOf(TextPos lineStart, TextPos pos) const {
    if (lineStart >= pos) return 0;
    constexpr int64_t lastColumn = std::numeric_limits<int16_t>::max();
    int64_t column = int64_t{pos} - lineStart;
    // So far out, only a line made mostly of marks would still end before the last column.
    if (holdsForeign() && column <= 2 * lastColumn) {
        LineCells cells(*this, lineStart, pos);
        cells.stepToPos(pos);
        column = cells.column();
    }
    // Columns are 16-bit; a longer line keeps the cursor at the last one rather than wrapping.
    return static_cast<int16_t>(std::min(column, lastColumn));
}

TextPos TextBuffer::posAtColumn(TextPos pos, int16_t column) const {
    if (column <= 0 || pos >= textLength) return pos;
    if (holdsForeign()) {
        LineCells cells(*this, pos, endOfLine(pos));
        cells.stepToColumn(column);
        return cells.pos();
    }
    const TextPos limit = std::min<int64_t>(int64_t{pos} + column, textLength);
    const TextPos cr = findChar(CR, pos, limit - 1);
    return cr < 0 ? limit : cr;
}

int32_t TextBuffer::copyOut(char* dest, TextPos from, TextPos to) const {
    const TextPos lo = std::max(from, 0);
    const TextPos hi = std::min(to, textLength - 1);
    if (lo > hi) return 0;
    int32_t copied = 0;
    if (lo < cursor) {
        copied = std::min(hi + 1, cursor) - lo;
        std::memcpy(dest, store + lo, copied);
    }
    const TextPos start = std::max(lo, cursor);
    if (start <= hi) {
        std::memcpy(dest + copied, store + start + gapSize, hi - start + 1);
        copied += hi - start + 1;
    }
    return copied;
}

TextBuffer::Pieces<const uint8_t> TextBuffer::piecesOf(TextPos from, TextPos to) const {
    const Pieces<uint8_t> pieces = storePieces(from, to);
    return {pieces.beforeGap, pieces.afterGap};
}

TextBuffer::Pieces<uint8_t> TextBuffer::storePieces(TextPos from, TextPos to) const {
    const TextPos lo = std::max(from, 0);
    const TextPos hi = std::max(std::min(to, textLength), lo);
    const TextPos split = std::clamp(cursor, lo, hi);
    return {{store + lo, static_cast<size_t>(split - lo)},
            {store + split + gapSize, static_cast<size_t>(hi - split)}};
}

char32_t TextBuffer::foreignAt(TextPos pos) const {
    if (pos < 0 || pos >= textLength) return 0;
    return foreign_.at(pos, cursor, textLength);
}

std::vector<ForeignChar> TextBuffer::foreignIn(TextPos from, TextPos to) const {
    std::vector<ForeignChar> found;
    foreignIn(from, to, found);
    return found;
}

void TextBuffer::foreignIn(TextPos from, TextPos to, std::vector<ForeignChar>& found) const {
    foreign_.in(std::max(from, 0), std::min(to, textLength), cursor, textLength, found);
}

char32_t TextBuffer::foreignAt(TextPos pos, ForeignStore::Hint& hint) const {
    if (pos < 0 || pos >= textLength) return 0;
    return foreign_.at(pos, cursor, textLength, hint);
}

void TextBuffer::setForeignChars(std::vector<ForeignChar> chars) {
    foreign_.assign(std::move(chars), cursor, textLength);
    requestUpdate(updView);
}

void TextBuffer::setForeignCharsFromEnd(ForeignRuns fromEnd) {
    foreign_.assignFromEnd(std::move(fromEnd), cursor, textLength);
    requestUpdate(updView);
}

void TextBuffer::moveGapTo(TextPos target) {
    foreign_.moveGap(cursor, target, textLength);
    // The target's line is counted from the cursor's or from the nearer end of the text, so
    // that a jump to either end of a long text passes over it once, not twice.
    if (target > cursor) {
        const int32_t n = target - cursor;
        const int32_t rest = textLength - target;
        cursorLine = rest < n ? lineCount - 1 - countLines(target, rest)
                              : cursorLine + countLines(cursor, n);
        std::memmove(store + cursor, store + cursor + gapSize, n);
    } else {
        const int32_t n = cursor - target;
        cursorLine = target < n ? countLines(0, target) : cursorLine - countLines(target, n);
        std::memmove(store + target + gapSize, store + target, n);
    }
    cursor = target;
}

void TextBuffer::anchorAtCursor() {
    paintLine = cursorLine;
    paintPos = startOfLine(cursor);
    cursorCol = columnOf(paintPos, cursor);
}

void TextBuffer::setMarks(TextPos newStart, TextPos newEnd, bool cursorAtStart) {
    placeMarks(newStart, newEnd, cursorAtStart, true);
}

void TextBuffer::markForChange(TextPos newStart, TextPos newEnd, bool cursorAtStart) {
    placeMarks(newStart, newEnd, cursorAtStart, false);
}

void TextBuffer::placeMarks(TextPos newStart, TextPos newEnd, bool cursorAtStart, bool shown) {
    newEnd = std::clamp(newEnd, 0, textLength);
    newStart = std::clamp(newStart, 0, newEnd);
    const TextPos target = cursorAtStart ? newStart : newEnd;
    const bool sameSelection = newStart == markStart && newEnd == markEnd;
    // Neither the old selection nor the new one is seen.
    const bool noneSeen = (newStart == newEnd || !shown) && !hasMarked();
    const uint8_t flags = sameSelection || noneSeen ? updCursor : updView;
    if (target != cursor) {
        moveGapTo(target);
        anchorAtCursor();
        // Gives surplus gap back once a large deletion is left behind.
        resizeStore(textLength);
    }
    markStart = newStart;
    markEnd = newEnd;
    requestUpdate(flags);
}

bool TextBuffer::replaceMarked(const char* text, int32_t length, bool markInserted) {
    return insertTextWithForeign(text, length, {}, markInserted);
}

bool TextBuffer::insertTextWithForeign(const char* text, int32_t length,
                                       std::span<const ForeignChar> foreign, bool markInserted,
                                       std::span<const KeptPiece> kept) {
    length = std::max(length, 0);
    return replaceWith(
        length, markInserted,
        [&](uint8_t* dest) {
            if (length > 0) std::memcpy(dest, text, length);
        },
        foreign, kept);
}

bool TextBuffer::replaceMarkedFrom(const TextBuffer& source, bool markInserted) {
    // Our own store may move while it grows, and the copy would read across our own gap.
    if (&source == this) return false;
    const std::vector<ForeignChar> foreign = source.foreignIn(source.markStart, source.markEnd);
    return replaceWith(
        source.markEnd - source.markStart, markInserted,
        [&](uint8_t* dest) {
            source.copyOut(reinterpret_cast<char*>(dest), source.markStart, source.markEnd - 1);
        },
        foreign);
}

bool TextBuffer::rewriteSpan(TextPos from, TextPos to, int32_t newLength,
                             std::span<const ForeignChar> foreign,
                             const std::function<void(uint8_t*)>& rewrite) {
    to = std::clamp(to, 0, textLength);
    from = std::clamp(from, 0, to);
    newLength = std::max(newLength, 0);
    // With the gap behind the span, the span's bytes stay where they are and the gap is the room
    // behind them. Growing after the gap moved keeps setMarks from giving the room back.
    setMarks(from, to, false);
    const int64_t newTotal = int64_t{textLength} - (to - from) + newLength;
    if (newTotal > textLength && (newTotal > std::numeric_limits<int32_t>::max() ||
                                  !resizeStore(static_cast<int32_t>(newTotal))))
        return false;
    return replaceWith(newLength, false, rewrite, foreign);
}

bool TextBuffer::replaceWith(int32_t length, bool markInserted,
                             const std::function<void(uint8_t*)>& fill,
                             std::span<const ForeignChar> foreign,
                             std::span<const KeptPiece> kept) {
    extending = false;
    const int32_t selLen = markEnd - markStart;
    if (selLen == 0 && length == 0) return true;

    const int64_t newLen = int64_t{textLength} - selLen + length;
    if (newLen > textLength && (newLen > std::numeric_limits<int32_t>::max() ||
                                !resizeStore(static_cast<int32_t>(newLen)))) {
        reportOutOfMemory();
        if (hasMarked()) requestUpdate(updView);  // the collapsed selection must disappear
        markEnd = markStart;
        return false;
    }
    // An empty selection away from the cursor is harmless: insertion happens at the cursor.
    if (selLen == 0) markStart = markEnd = cursor;
    // A change outside any step is a step of its own.
    ChangeStep step(*this, StepKind::background);
    if (!recordUndo)
        history_.dropEverything();
    else if (history_.record(*this, length, kept) == UndoHistory::Outcome::refused)
        return false;
    splice(length, markInserted, fill, foreign);
    return true;
}

void TextBuffer::splice(int32_t length, bool markInserted,
                        const std::function<void(uint8_t*)>& fill,
                        std::span<const ForeignChar> foreign) {
    const int32_t selLen = markEnd - markStart;
    const int32_t selLines = countLines(markStart, selLen);
    // Fields set from outside may leave a selection away from the cursor; deleting bytes
    // beside the gap would then destroy the wrong text.
    if (selLen > 0 && cursor != markStart && cursor != markEnd) moveGapTo(markEnd);
    foreign_.erase(markStart, markEnd, cursor, textLength);
    if (selLen > 0 && cursor == markEnd) {
        // The selected bytes join the gap below the cursor.
        cursor = markStart;
        cursorLine -= selLines;
    }
    if (scrollLine > cursorLine) scrollLine = std::max(scrollLine - selLines, cursorLine);
    foreign_.insertAtGap(foreign, length, cursor);

    // With the cursor at markStart the selected bytes join the gap above it here.
    const TextPos insertAt = cursor;
    fill(store + cursor);
    cursor += length;
    textLength += length - selLen;
    gapSize = gapSize - length + selLen;

    const int32_t lines = countLines(insertAt, length);
    cursorLine += lines;
    anchorAtCursor();
    // Only the inserted bytes are selected, even when an emptied selection stood elsewhere.
    markStart = markInserted ? insertAt : cursor;
    markEnd = cursor;

    lineCount += lines - selLines;
    scrollLine = std::max(0, std::min(scrollLine, lineCount - viewHeight()));
    if (!isClipboard()) modified = true;
    textReplaced(insertAt, selLen, length);
    requestUpdate(selLines == 0 && lines == 0 ? updLine : updView);
}

void TextBuffer::setTextLength(int32_t n, int32_t lineEnds) {
    const int32_t oldLength = textLength;
    textLength = std::clamp(n, 0, storeSize);
    gapSize = storeSize - textLength;
    markStart = markEnd = cursor = 0;
    cursorCol = 0;
    cursorLine = 0;
    scrollCol = 0;
    scrollLine = 0;
    maxColumns = columnLimit;
    foreign_.clear();
    // A new text: steps of the old one must never be applied to it.
    history_.clear();
    lineCount = (lineEnds >= 0 && textLength == n ? lineEnds : countLines(0, textLength)) + 1;
    paintLine = 0;
    paintPos = 0;
    modified = false;
    textReplaced(0, oldLength, textLength);
    requestUpdate(updView);
}

void TextBuffer::lockUpdates() {
    ++lockDepth;
}

void TextBuffer::unlockUpdates() {
    if (lockDepth == 0) return;
    if (--lockDepth == 0) applyUpdate();
}

void TextBuffer::requestUpdate(uint8_t flags) {
    pendingUpdate |= flags;
    if (lockDepth == 0) applyUpdate();
}

}  // namespace pelto
