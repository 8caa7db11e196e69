#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/message_file.hpp"

namespace pelto {

class TextBuffer;

// What opened a step, for joining the keys of a run into one step.
enum class StepKind : uint8_t {
    background,  // no key of the user's (a broadcast): leaves a run open
    command,     // any other key, command or mouse click: ends a run
    typing,      // a typed character
    erasing,     // Backspace
    deleting,    // Del
};

// The selection of a text and the end the cursor stands at.
struct SelectionState {
    int32_t start = 0;
    int32_t end = 0;
    bool cursorAtStart = false;
    bool operator==(const SelectionState&) const = default;
};

// A piece of a replacing text that is a copy of the replaced text: the old bytes from .. to-1
// stand at `at` of the new text. Pieces come in ascending order.
struct KeptPiece {
    int32_t from;
    int32_t to;
    int32_t at;
};

// One change of a step: at pos, `removed` bytes were replaced by `inserted` bytes, pos counted
// in the text as the step's earlier changes left it.
struct UndoEdit {
    int32_t pos;
    int32_t removed;
    int32_t inserted;
};

// What one undo or redo takes back or brings again.
struct UndoStep {
    std::vector<UndoEdit> edits;
    // The side of each edit that is not in the text, edit after edit: the removed bytes while the
    // step is done, the inserted ones while it is undone.
    std::string bytes;
    std::vector<ForeignChar> foreign;  // the characters CP437 lacks in bytes, by index there
    SelectionState before;
    SelectionState after;
    StepKind kind = StepKind::command;
    std::chrono::steady_clock::time_point lastKey;
    // The memory the step accounts for.
    size_t held() const {
        return bytes.size() + edits.size() * sizeof(UndoEdit) +
               foreign.size() * sizeof(ForeignChar);
    }
};

// The undo history of one text: the steps done and those undone that redo brings back, bounded
// in bytes. Every change is recorded by the buffer's one replacing primitive; commands only open
// and close steps, and nested steps join the outermost.
class UndoHistory {
  public:
    // The old text the history keeps at least; a longer text raises the bound to its length.
    static constexpr int64_t minimumBound = int64_t{16} << 20;

    enum class Outcome { recorded, unrecorded, refused };

    bool canUndo() const { return done_ > 0; }
    bool canRedo() const { return done_ < steps_.size(); }
    // Forgets every step; the text as it is counts as saved.
    void clear();
    // Forgets every step after a change that was not recorded: the saved text is out of reach.
    void dropEverything();
    void markSaved() { savedAt_ = done_; }
    // The saved text cannot be reached any more by undo or redo.
    void forgetSaved() { savedAt_.reset(); }
    bool atSaved() const { return savedAt_ == done_; }
    size_t heldBytes() const { return held_; }
    size_t stepCount() const { return steps_.size(); }
    // How many steps were ever made: a mark for the steps made after it.
    uint64_t stepsMade() const { return made_; }
    // Forgets the steps undone, which redo would have brought back.
    void dropUndone();
    // A step is open and has changes: undo and redo must wait until it is closed.
    bool recording() const { return depth_ > 0 && stepMade_; }

    void beginStep(const TextBuffer& buffer, StepKind kind);
    void endStep(const TextBuffer& buffer);

    // Called before buffer's selection is replaced by newLength bytes, of which `kept` are copies
    // of the selected ones. Without room the user is asked first: refused means the change must
    // not happen, unrecorded that it goes ahead without undo.
    Outcome record(const TextBuffer& buffer, int32_t newLength, std::span<const KeptPiece> kept);

    // The step the next undo takes back (or redo brings), or null; applying is done by the
    // buffer, which then calls stepUndone or stepRedone with the step's memory before.
    UndoStep* stepToUndo() { return canUndo() ? &steps_[done_ - 1] : nullptr; }
    UndoStep* stepToRedo() { return canRedo() ? &steps_[done_] : nullptr; }
    // bound: the bytes the history may hold for the text as it is now.
    void stepUndone(size_t heldBefore, int64_t bound);
    void stepRedone(size_t heldBefore, int64_t bound);

  private:
    // The step being recorded, made on its first change.
    UndoStep& currentStep();
    void appendEdit(UndoStep& step, const TextBuffer& buffer, int32_t pos, int32_t oldFrom,
                    int32_t oldTo, int32_t inserted);
    // Drops the oldest steps while more than the bound is held, never the step being recorded.
    void keepWithin(int64_t bound);

    std::deque<UndoStep> steps_;
    size_t done_ = 0;                // steps_[0 .. done_-1] are done, the rest undone
    std::optional<size_t> savedAt_;  // done_ of the saved text; none when out of reach
    size_t held_ = 0;                // sum of held() of every step
    uint64_t made_ = 0;              // steps made since the history began
    int depth_ = 0;                  // nesting of open steps
    bool stepMade_ = false;          // the open step has been made (steps_.back())
    bool unrecordable_ = false;      // the open step's changes are not recorded
    bool runOpen_ = false;           // steps_.back() may take the next key of its kind
    SelectionState opening_;         // the selection when the step opened
    StepKind openKind_ = StepKind::command;
};

}  // namespace pelto
