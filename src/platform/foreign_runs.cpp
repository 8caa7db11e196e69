/*
 * Finds characters by key in three steps: a run turns a key into an entry index, the index gives a
 * two-byte number, and the number gives the code. Lookups pick the run by binary search and
 * compute the index inside it. The private helpers and back() and pop_back() need a non-empty
 * stack, which find() and rank() check first.
 */
#include "platform/foreign_runs.hpp"

#include <algorithm>

namespace pelto {

uint16_t ForeignRuns::newNumber(char32_t code) {
    if (code > lastCode) return unnumbered;
    if (pageOf_.empty()) pageOf_.assign((lastCode >> pageBits) + 1, 0);
    uint16_t& page = pageOf_[code >> pageBits];
    if (page == 0) {
        // Pages are numbered from 1 so that 0 can mean none yet; page 1 starts at offset 0 of
        // pages_.
        pages_.resize(pages_.size() + pageSize, 0);
        page = static_cast<uint16_t>(pages_.size() / pageSize);
    }
    uint16_t& number = pages_[(size_t{page} - 1) * pageSize + code % pageSize];
    if (number == 0) {
        // Numbers 0 .. unnumbered-1; number + 1 is stored.
        if (codes_.size() >= unnumbered) return unnumbered;
        codes_.push_back(code);
        number = static_cast<uint16_t>(codes_.size());
    }
    return static_cast<uint16_t>(number - 1);
}

char32_t ForeignRuns::codeOf(size_t index) const {
    const uint16_t id = ids_[index];
    if (id != unnumbered) return codes_[id];
    // Entries come and go at the top only, so unnumbered_ stays sorted by index and can be
    // searched this way.
    const auto it = std::lower_bound(unnumbered_.begin(), unnumbered_.end(), index,
                                     [](const Unnumbered& u, size_t i) { return u.index < i; });
    return it != unnumbered_.end() && it->index == index ? it->code : 0;
}

void ForeignRuns::pop_back() {
    if (ids_.back() == unnumbered) unnumbered_.pop_back();
    ids_.pop_back();
    if (runs_.back().first == ids_.size()) runs_.pop_back();
    // The next push_back() compares its key with lastKey_ to extend the run. With a top run of key
    // 10 and first index 4, and 7 entries left, the top's key is 10 + (7 - 1 - 4) = 12. An empty
    // stack needs no value, as its first push starts a run anyway.
    if (!runs_.empty())
        lastKey_ = runs_.back().key + static_cast<int32_t>(ids_.size() - 1 - runs_.back().first);
}

ForeignChar ForeignRuns::back() const {
    const Run run = runs_.back();
    const size_t last = ids_.size() - 1;
    return {run.key + static_cast<int32_t>(last - run.first), codeOf(last)};
}

void ForeignRuns::clear() {
    // The table of codes stays: the same codes are likely to come again.
    runs_.clear();
    ids_.clear();
    unnumbered_.clear();
}

size_t ForeignRuns::runAtOrBefore(int32_t key) const {
    // Most questions are about the keys at the top, beside the gap, where typing goes on.
    if (runs_.back().key <= key) return runs_.size() - 1;
    size_t lo = 0, hi = runs_.size() - 1;  // the answer is the last r < hi with runs_[r].key <= key
    while (hi - lo > 1) {
        const size_t mid = lo + (hi - lo) / 2;
        if (runs_[mid].key <= key)
            lo = mid;
        else
            hi = mid;
    }
    return lo;
}

int64_t ForeignRuns::indexIn(size_t r, int32_t key) const {
    const Run run = runs_[r];
    // runAtOrBefore() answers 0 even for a key before the first run, and a key in the gap behind a
    // run would compute an index belonging to the next run; both mean there is no entry.
    if (key < run.key) return -1;
    const int64_t index = int64_t{run.first} + (int64_t{key} - run.key);
    return index < runEnd(r) ? index : -1;
}

char32_t ForeignRuns::find(int32_t key) const {
    if (runs_.empty()) return 0;
    const int64_t index = indexIn(runAtOrBefore(key), key);
    return index >= 0 ? codeOf(static_cast<size_t>(index)) : 0;
}

// The hint is only a first guess, limited to the last run and checked against the keys, so one
// left over from before a push or pop still leads to the right answer.
char32_t ForeignRuns::find(int32_t key, size_t& hint) const {
    if (runs_.empty()) return 0;
    // The run of the last key, or its neighbour on either side, before a search.
    size_t r = std::min(hint, runs_.size() - 1);
    if (runs_[r].key > key) {
        if (r == 0 || runs_[r - 1].key > key)
            r = runAtOrBefore(key);
        else
            --r;
    } else if (r + 1 < runs_.size() && runs_[r + 1].key <= key) {
        // With runs at keys 10, 20 and 30 and a hint of 0, key 25 steps on to run 1, while key 35
        // takes the search.
        r = r + 2 < runs_.size() && runs_[r + 2].key <= key ? runAtOrBefore(key) : r + 1;
    }
    hint = r;
    const int64_t index = indexIn(r, key);
    return index >= 0 ? codeOf(static_cast<size_t>(index)) : 0;
}

size_t ForeignRuns::rank(int32_t key) const {
    if (runs_.empty()) return 0;
    const size_t r = runAtOrBefore(key);
    const Run run = runs_[r];
    if (key <= run.key) return run.first;
    // A key in the gap behind a run ranks at the run's end: for key 10, first index 4 and three
    // entries, key 11 gives 5 and key 50 gives 7.
    return std::min<int64_t>(int64_t{run.first} + (int64_t{key} - run.key), runEnd(r));
}

size_t ForeignRuns::count(int32_t from, int32_t to) const {
    return from < to ? rank(to) - rank(from) : 0;
}

}  // namespace pelto
