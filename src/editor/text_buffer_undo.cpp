// Undo and redo of the buffer's recorded steps.
#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

#include "editor/editor_query.hpp"
#include "editor/text_buffer.hpp"
#include "platform/cp437.hpp"
#include "platform/system_info.hpp"

namespace pelto {

namespace {

// The characters of bytes[offset .. offset+length-1], relative to offset.
std::vector<ForeignChar> foreignOfSlice(const std::vector<ForeignChar>& all, size_t offset,
                                        int32_t length) {
    // The binary search needs the characters ascending by pos, which swapStep restores after an
    // undo. With offset 10 and length 4, entries at 9, 12 and 14 yield one at 2.
    std::vector<ForeignChar> slice;
    auto it = std::lower_bound(all.begin(), all.end(), offset, [](const ForeignChar& c, size_t at) {
        return static_cast<size_t>(c.pos) < at;
    });
    for (; it != all.end() && static_cast<size_t>(it->pos) < offset + length; ++it)
        slice.push_back({it->pos - static_cast<int32_t>(offset), it->code});
    return slice;
}

// 16 MiB at least, or the length of the text as it now is. Callers ask after swapStep, so the new
// length counts.
int64_t historyBound(const TextBuffer& b) {
    return std::max<int64_t>(UndoHistory::minimumBound, b.textLength);
}

}  // namespace

// Halving the free memory rather than doubling bytes keeps the comparison from overflowing.
bool TextBuffer::undoMemoryAvailable(uint64_t bytes) const {
    // Room for the step and as much again for the text to go on.
    return freeMemoryBytes() / 2 > bytes;
}

// Any answer but Yes counts as a refusal, which makes record leave both text and history as they
// are.
bool TextBuffer::confirmWithoutUndo() const {
    return showMessage(
               "\x03"
               "Diese Änderung kann nicht rückgängig gemacht werden. Fortfahren?"_cp,
               {}, mfConfirmation | mfYesButton | mfNoButton) == cmdYes;
}

bool TextBuffer::undo() {
    UndoStep* step = history_.recording() ? nullptr : history_.stepToUndo();
    if (step == nullptr) return false;
    // swapStep exchanges the step's bytes and so changes held(); the history needs the old figure
    // to correct its sum.
    const size_t heldBefore = step->held();
    // On failure the history has not moved yet, so the same step can be tried again.
    if (!swapStep(*step, true)) return false;
    // Deleting 5 bytes at 10 gives a first edit {10, 5, 0}, so a bare cursor lands at 15. The
    // first edit exists, as endStep discards steps without any.
    SelectionState s = step->before;
    // Without a selection the cursor stands behind the text that came back.
    if (s.start == s.end) s.start = s.end = step->edits.front().pos + step->edits.front().removed;
    history_.stepUndone(heldBefore, historyBound(*this));
    setMarks(s.start, s.end, s.cursorAtStart);
    // Must follow stepUndone, as atSaved() compares the new count of done steps. Undoing back past
    // the saved text sets the flag as well.
    if (!isClipboard()) modified = !history_.atSaved();
    requestUpdate(updView);
    return true;
}

// mark is an earlier stepsMade(). With mark 3 and 5 made, two steps are undone and then dropped,
// so redo cannot bring them back; canUndo() ends the loop early if the bound has already dropped
// some. With nothing made since, older undone steps stay available to redo.
bool TextBuffer::takeBackStepsSince(uint64_t mark) {
    const uint64_t made = history_.stepsMade() - mark;
    if (made == 0) return true;
    for (uint64_t n = made; n > 0 && canUndo(); --n)
        if (!undo()) return false;
    history_.dropUndone();
    return true;
}

bool TextBuffer::redo() {
    UndoStep* step = history_.recording() ? nullptr : history_.stepToRedo();
    if (step == nullptr) return false;
    const size_t heldBefore = step->held();
    if (!swapStep(*step, false)) return false;
    // A copy, since stepRedone may drop this very step to keep the bound when undone steps follow
    // it.
    const SelectionState s = step->after;
    history_.stepRedone(heldBefore, historyBound(*this));
    setMarks(s.start, s.end, s.cursorAtStart);
    if (!isClipboard()) modified = !history_.atSaved();
    requestUpdate(updView);
    return true;
}

// Exchanges the text's side of each edit with the side the step holds. The edits themselves stay
// unchanged, so the same step then serves the opposite direction.
bool TextBuffer::swapStep(UndoStep& step, bool undoing) {
    const auto inText = [undoing](const UndoEdit& e) { return undoing ? e.inserted : e.removed; };
    const auto inStep = [undoing](const UndoEdit& e) { return undoing ? e.removed : e.inserted; };
    // The store grows once, to the longest the text becomes on the way.
    int64_t length = textLength;
    int64_t longest = length;
    size_t taken = 0;
    for (const UndoEdit& e : step.edits) {
        length += inStep(e) - inText(e);
        longest = std::max(longest, length);
        taken += static_cast<size_t>(inText(e));
    }
    std::string takenBytes;
    std::vector<ForeignChar> takenForeign;
    try {
        // Sized in full before the first edit is applied, so that running out here leaves text and
        // step untouched.
        takenBytes.resize(taken);
    } catch (const std::bad_alloc&) {
        reportOutOfMemory();
        return false;
    }
    // Text positions are int32_t; the 64-bit length is tested before the cast narrows it.
    if (longest > textLength && (longest > std::numeric_limits<int32_t>::max() ||
                                 !resizeStore(static_cast<int32_t>(longest)))) {
        reportOutOfMemory();
        return false;
    }

    lockUpdates();
    // Undo goes from the last edit back, redo from the first on: each edit's position holds in
    // the text as the edits before it left it.
    size_t stepOffset = undoing ? step.bytes.size() : 0;
    // Bytes lie in edit order, so undo reads them from the back. Two edits that removed 3 and 2
    // bytes fill 5: undo takes 3..4 first, then 0..2.
    size_t takenOffset = undoing ? taken : 0;
    const size_t count = step.edits.size();
    for (size_t n = 0; n < count; ++n) {
        const UndoEdit& e = step.edits[undoing ? count - 1 - n : n];
        const int32_t out = inText(e);
        const int32_t in = inStep(e);
        // Going backwards, the offsets step down to the start of the edit's slice before use; redo
        // moves them on after use.
        if (undoing) {
            stepOffset -= static_cast<size_t>(in);
            takenOffset -= static_cast<size_t>(out);
        }
        // The last index is inclusive, so an empty range has to be skipped.
        if (out > 0) copyOut(takenBytes.data() + takenOffset, e.pos, e.pos + out - 1);
        if (holdsForeign())
            for (const ForeignChar& c : foreignIn(e.pos, e.pos + out))
                takenForeign.push_back({c.pos + static_cast<int32_t>(takenOffset), c.code});
        const std::vector<ForeignChar> foreign = step.foreign.empty()
                                                     ? std::vector<ForeignChar>{}
                                                     : foreignOfSlice(step.foreign, stepOffset, in);
        // The gap has to move only when the cursor stands at neither end of the range going out.
        if (cursor != e.pos && cursor != e.pos + out) moveGapTo(e.pos + out);
        markStart = e.pos;
        markEnd = e.pos + out;
        const char* bytes = step.bytes.data() + stepOffset;
        splice(
            in, false, [&](uint8_t* dest) { std::memcpy(dest, bytes, in); }, foreign);
        if (!undoing) {
            stepOffset += static_cast<size_t>(in);
            takenOffset += static_cast<size_t>(out);
        }
    }
    // Undo collected the characters from the last edit to the first, which leaves them out of
    // order, while foreignOfSlice searches by position.
    if (undoing)
        std::sort(takenForeign.begin(), takenForeign.end(),
                  [](const ForeignChar& a, const ForeignChar& b) { return a.pos < b.pos; });
    // From here the step holds what the text just gave up, ready for the way back.
    step.bytes.swap(takenBytes);
    step.foreign.swap(takenForeign);
    unlockUpdates();
    return true;
}

}  // namespace pelto
