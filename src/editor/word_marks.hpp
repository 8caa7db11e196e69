#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "editor/text_buffer.hpp"

namespace pelto {

// The words of a text drawn in a colour of their own (those no dictionary knows): ranges found by
// a check off the drawing thread, kept in step with the changes made since, so that typing moves
// them along and never waits for the next check.
class WordMarks {
  public:
    struct Range {
        TextPos start;
        TextPos end;  // exclusive
        friend bool operator==(const Range&, const Range&) = default;
    };
    // The ranges found in from .. to (ascending) replace those held there; false when they are the
    // same.
    bool assign(TextPos from, TextPos to, const std::vector<Range>& found);
    void clear() { ranges_.clear(); }
    // A change replaced `removed` bytes at pos by `inserted` ones: ranges behind it move, and a
    // range the change touches is dropped, since its word is another now. writesLetters: the
    // change leaves only letters where it wrote, as typing a word does.
    void replaced(TextPos pos, int32_t removed, int32_t inserted, bool writesLetters = false);
    // The ranges that reach into from .. to (exclusive), ascending.
    const Range* firstReaching(TextPos from) const;
    const Range* end() const { return ranges_.data() + ranges_.size(); }
    // The range pos stands in or at either end of; null when there is none.
    const Range* rangeAt(TextPos pos) const;
    bool empty() const { return ranges_.empty(); }
    // Counts the changes told, so that a check can tell whether its text is still the one shown.
    uint64_t changes() const { return changes_; }
    // The span the changes since clearChanged() wrote, when there were any.
    bool changed() const { return changedFrom_ <= changedTo_; }
    TextPos changedFrom() const { return changedFrom_; }
    TextPos changedTo() const { return changedTo_; }
    void clearChanged() { changedFrom_ = 0, changedTo_ = -1; }

    // The word being typed: a run of letters from .. to (exclusive) that holds the changed span.
    // While the cursor stays in it there is nothing new to check, as a word is marked only once
    // the cursor has left it. The owner of the marks finds it; a change that writes letters inside
    // it, or with no change waiting to be checked, keeps or starts it; any other change ends it.
    void watchWord(TextPos from, TextPos to) { watchFrom_ = from, watchTo_ = to; }
    void unwatchWord() { watchFrom_ = 1, watchTo_ = 0; }
    // Whether pos lies in the watched word or right behind it.
    bool inWatchedWord(TextPos pos) const { return watchFrom_ <= pos && pos <= watchTo_; }
    // Whether a change of `removed` bytes at pos may keep or start the watched word.
    bool mayWatch(TextPos pos, int32_t removed) const {
        return !changed() || (pos >= watchFrom_ && pos + removed <= watchTo_);
    }

  private:
    // The index of the first range that ends at pos or behind it. The last answer is tried
    // first: typing asks about one place key after key.
    size_t firstEndingFrom(TextPos pos) const;

    std::vector<Range> ranges_;  // ascending, not overlapping
    mutable size_t hint_ = 0;
    uint64_t changes_ = 0;
    TextPos changedFrom_ = 0, changedTo_ = -1;
    TextPos watchFrom_ = 1, watchTo_ = 0;  // none
};

}  // namespace pelto
