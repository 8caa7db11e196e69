/*
 * Keeps the steps of a text in one deque, the done ones in front of the undone ones, with a count
 * marking the border. beginStep and endStep bracket a change, and record, called before the text
 * is replaced, saves the old bytes in the open step, which comes into being only with its first
 * change. The buffer applies a step for undo or redo and then reports it through stepUndone or
 * stepRedone, which move the border. The byte total and the saved position are adjusted whenever
 * steps are dropped at either end.
 */
#include "editor/undo_history.hpp"

#include <algorithm>
#include <new>

#include "editor/text_buffer.hpp"

namespace pelto {

namespace {

// Keys of a run join while they come faster than this.
constexpr auto runPause = std::chrono::seconds(1);
// Spare capacity worth giving back when a step ends.
constexpr size_t spareWorthReturning = 64 * 1024;

// cursorAtStart stays false without a selection, so that bare cursors at the same place compare
// equal when beginStep looks for a run.
SelectionState selectionOf(const TextBuffer& b) {
    return {b.markStart, b.markEnd, b.hasMarked() && b.cursor == b.markStart};
}

bool isRun(StepKind kind) {
    return kind == StepKind::typing || kind == StepKind::erasing || kind == StepKind::deleting;
}

// Pieces that lie in order inside from .. to and inside the new text; anything else is ignored
// and the whole selection recorded.
bool piecesFit(std::span<const KeptPiece> kept, int32_t from, int32_t to, int32_t newLength) {
    // Pieces may touch but not overlap, in the old text or the new. The sum is taken in 64 bits so
    // that a large `at` cannot wrap past the check.
    int32_t oldPos = from;
    int32_t newPos = 0;
    for (const KeptPiece& p : kept) {
        if (p.from < oldPos || p.to < p.from || p.to > to || p.at < newPos ||
            int64_t{p.at} + (p.to - p.from) > newLength)
            return false;
        oldPos = p.to;
        newPos = p.at + (p.to - p.from);
    }
    return true;
}

template <class T>
void returnSpare(T& container) {
    // The limit is in bytes, hence the division: for the 12-byte UndoEdit it comes to 5461 spare
    // elements.
    if (container.capacity() - container.size() > spareWorthReturning / sizeof(container[0]))
        container.shrink_to_fit();
}

}  // namespace

// depth_ and made_ stay as they are: a step may be open around the call, and marks taken from
// stepsMade() must keep their meaning.
void UndoHistory::clear() {
    steps_.clear();
    done_ = 0;
    held_ = 0;
    savedAt_ = 0;
    runOpen_ = false;
    stepMade_ = false;
}

void UndoHistory::dropEverything() {
    clear();
    savedAt_.reset();
}

// Only the outermost call has an effect, so the selection and kind of the first opener hold for
// all nested steps.
void UndoHistory::beginStep(const TextBuffer& buffer, StepKind kind) {
    if (depth_++ > 0) return;
    opening_ = selectionOf(buffer);
    openKind_ = kind;
    stepMade_ = false;
    unrecordable_ = false;
    // Returns with runOpen_ untouched; only a change actually recorded in the background step ends
    // the run.
    if (kind == StepKind::background) return;
    // A key joins if nothing is undone, the kind is the same, the selection is as the last key
    // left it and less than a second has passed. Each key renews lastKey, so a run may last far
    // longer than a second.
    const bool joins = isRun(kind) && runOpen_ && done_ == steps_.size() && !steps_.empty() &&
                       steps_.back().kind == kind && steps_.back().after == opening_ &&
                       std::chrono::steady_clock::now() - steps_.back().lastKey < runPause;
    // Marking the step as made lets currentStep hand out the last step instead of adding one.
    if (joins)
        stepMade_ = true;
    else
        runOpen_ = false;
}

void UndoHistory::endStep(const TextBuffer& buffer) {
    // An end without a matching begin is ignored.
    if (depth_ == 0 || --depth_ > 0) return;
    if (stepMade_ && !steps_.empty()) {
        UndoStep& step = steps_.back();
        // Replacing nothing by nothing adds no edit, and undo relies on a first edit being there.
        if (step.edits.empty()) {
            held_ -= step.held();
            steps_.pop_back();
            --done_;
        } else {
            // In a run, each key moves `after` on while `before` stays that of the first key.
            step.after = selectionOf(buffer);
            step.lastKey = std::chrono::steady_clock::now();
            returnSpare(step.bytes);
            returnSpare(step.edits);
            runOpen_ = isRun(step.kind);
            keepWithin(std::max<int64_t>(minimumBound, buffer.textLength));
        }
    }
    stepMade_ = false;
    unrecordable_ = false;
}

void UndoHistory::dropUndone() {
    while (steps_.size() > done_) {
        held_ -= steps_.back().held();
        steps_.pop_back();
    }
    // Saved at 5, undone to 3, then typing: a new fifth step would otherwise pass for the saved
    // text.
    if (savedAt_ && *savedAt_ > done_) savedAt_.reset();
}

UndoStep& UndoHistory::currentStep() {
    if (!stepMade_) {
        // A change after undo drops the steps that redo would have brought back.
        dropUndone();
        ++made_;
        steps_.emplace_back();
        steps_.back().before = opening_;
        steps_.back().kind = openKind_;
        ++done_;
        stepMade_ = true;
        runOpen_ = false;
    }
    return steps_.back();
}

UndoHistory::Outcome UndoHistory::record(const TextBuffer& buffer, int32_t newLength,
                                         std::span<const KeptPiece> kept) {
    // After one unrecorded change the rest of the step stays unrecorded too, as its positions
    // would build on a text the history does not know.
    if (unrecordable_) return Outcome::unrecorded;
    const int32_t from = buffer.markStart;
    const int32_t to = buffer.markEnd;
    if (!piecesFit(kept, from, to, newLength)) kept = {};
    // The bound counts old text; a step that takes the whole text away stays within it.
    int64_t need = to - from;
    for (const KeptPiece& p : kept) need -= p.to - p.from;
    if (stepMade_) need += static_cast<int64_t>(steps_.back().bytes.size());
    const int64_t bound = std::max<int64_t>(minimumBound, buffer.textLength);
    if (need > bound && !buffer.undoMemoryAvailable(static_cast<uint64_t>(need))) {
        // A refusal returns before the history is touched; redo steps survive it.
        if (!buffer.confirmWithoutUndo()) return Outcome::refused;
        dropEverything();
        unrecordable_ = true;
        return Outcome::unrecorded;
    }
    try {
        UndoStep& step = currentStep();
        const size_t heldBefore = step.held();
        int32_t oldPos = from;
        int32_t newPos = 0;
        // Only the stretches between kept pieces become edits. Replacing 100..110 by 12 bytes,
        // with 100..104 kept at 0 and 106..110 kept at 6, gives {104, 2, 2} and, after the loop,
        // {110, 0, 2}.
        for (const KeptPiece& p : kept) {
            appendEdit(step, buffer, from + newPos, oldPos, p.from, p.at - newPos);
            oldPos = p.to;
            newPos = p.at + (p.to - p.from);
        }
        appendEdit(step, buffer, from + newPos, oldPos, to, newLength - newPos);
        held_ += step.held() - heldBefore;
    } catch (const std::bad_alloc&) {
        // The change itself is not lost, only the way back.
        dropEverything();
        unrecordable_ = true;
        return Outcome::unrecorded;
    }
    return Outcome::recorded;
}

void UndoHistory::appendEdit(UndoStep& step, const TextBuffer& buffer, int32_t pos, int32_t oldFrom,
                             int32_t oldTo, int32_t inserted) {
    const int32_t removed = oldTo - oldFrom;
    if (removed == 0 && inserted == 0) return;
    // The old bytes go to the end even when the edit is merged below, so bytes stays in edit
    // order.
    const size_t offset = step.bytes.size();
    if (removed > 0) {
        step.bytes.resize(offset + static_cast<size_t>(removed));
        buffer.copyOut(step.bytes.data() + offset, oldFrom, oldTo - 1);
        if (buffer.holdsForeign())
            for (const ForeignChar& c : buffer.foreignIn(oldFrom, oldTo))
                step.foreign.push_back({static_cast<int32_t>(offset) + c.pos, c.code});
    }
    // A change that starts where the last one ended continues it (typing, Del, overwriting).
    if (!step.edits.empty()) {
        UndoEdit& last = step.edits.back();
        // Typing at 10 and then 11 turns {10, 0, 1} into {10, 0, 2}. Backspace moves down, from 9
        // to 8, and gets an edit for each key.
        if (pos == last.pos + last.inserted) {
            last.removed += removed;
            last.inserted += inserted;
            return;
        }
    }
    step.edits.push_back({pos, removed, inserted});
}

// Only done steps are dropped, and the last remaining step stays even if it alone exceeds the
// bound. The saved position shifts with the border; at 0 it lay before the dropped step and is
// lost.
void UndoHistory::keepWithin(int64_t bound) {
    while (static_cast<int64_t>(held_) > bound && done_ > 0 && steps_.size() > 1) {
        held_ -= steps_.front().held();
        steps_.pop_front();
        --done_;
        if (savedAt_ && *savedAt_ == 0)
            savedAt_.reset();
        else if (savedAt_)
            --*savedAt_;
    }
}

// The step is looked up before the border moves. Three typed characters hold 12 bytes while done
// and 15 once undone, as the text then lies in the step.
void UndoHistory::stepUndone(size_t heldBefore, int64_t bound) {
    held_ = held_ - heldBefore + steps_[done_ - 1].held();
    --done_;
    runOpen_ = false;
    keepWithin(bound);
}

// The step brought back is still at steps_[done_] here, so the sum is corrected before the count
// goes up.
void UndoHistory::stepRedone(size_t heldBefore, int64_t bound) {
    held_ = held_ - heldBefore + steps_[done_].held();
    ++done_;
    runOpen_ = false;
    keepWithin(bound);
}

}  // namespace pelto
