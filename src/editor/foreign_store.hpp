#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/foreign_runs.hpp"
#include "platform/message_file.hpp"

namespace pelto {

// The characters that CP437 lacks, kept beside a gap buffer's text and split at its gap like the
// text: those before the gap by their position, those after it by their distance from the end
// of the text. An edit at the gap touches only the entries at the gap, and moving the gap moves
// only the entries it passes.
//
// Every operation is given the gap's start (the cursor) and the text length as they are when it
// runs.
class ForeignStore {
  public:
    bool empty() const { return before_.empty() && after_.empty(); }
    size_t size() const { return before_.size() + after_.size(); }

    // The code at pos, or 0 when pos holds none.
    char32_t at(int32_t pos, int32_t gap, int32_t length) const;
    // The same for positions asked in order, as a writer does: the hint remembers where the last
    // one was found on either side of the gap.
    struct Hint {
        size_t before = 0;
        size_t after = SIZE_MAX;  // ascending positions are descending distances
    };
    char32_t at(int32_t pos, int32_t gap, int32_t length, Hint& hint) const;
    // The entries in from .. to-1, positions relative to from, put into found (whose room is used
    // again).
    void in(int32_t from, int32_t to, int32_t gap, int32_t length,
            std::vector<ForeignChar>& found) const;
    // Replaces everything by chars (absolute positions; those outside the text and repeated
    // positions are dropped).
    void assign(std::vector<ForeignChar> chars, int32_t gap, int32_t length);
    // Replaces everything by the entries of fromEnd, keyed by their distance from the text's end
    // (1 for its last byte), as a file is read.
    void assignFromEnd(ForeignRuns fromEnd, int32_t gap, int32_t length);
    void clear();

    // The gap moves from `gap` to target; the text does not change.
    void moveGap(int32_t gap, int32_t target, int32_t length);
    // Drops the entries in from .. to-1, a span that touches the gap on one side.
    void erase(int32_t from, int32_t to, int32_t gap, int32_t length);
    // Adds the entries of text inserted at the gap (positions relative to it, ascending, within
    // count bytes), before the gap moves past it.
    void insertAtGap(std::span<const ForeignChar> chars, int32_t count, int32_t gap);

  private:
    ForeignRuns before_;  // keyed by position, every one < gap
    ForeignRuns after_;   // keyed by length - position: the entry nearest the gap on top
};

}  // namespace pelto
