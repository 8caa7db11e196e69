/*
 * Keeps characters in two sorted lists split at a gap, searches them by binary search and edits
 * them from their ends. An entry after the gap holds length minus position, so text can grow or
 * shrink at the gap without those entries being rewritten. Both lists have the entry nearest the
 * gap last, which lets moveGap hand entries across and erase drop them from the back. The gap and
 * length passed in must match the stored entries.
 */
#include "editor/foreign_store.hpp"

#include <algorithm>

namespace pelto {

namespace {

// A lambda rather than a function, so that every search inlines it.
constexpr auto posBefore = [](const ForeignChar& c, int32_t pos) { return c.pos < pos; };

}  // namespace

// With gap 4 and length 10, position 7 is looked up in after_ as distance 3. A position equal to
// the gap belongs to after_.
char32_t ForeignStore::at(int32_t pos, int32_t gap, int32_t length) const {
    if (pos < gap) {
        auto it = std::lower_bound(before_.begin(), before_.end(), pos, posBefore);
        return it != before_.end() && it->pos == pos ? it->code : 0;
    }
    const int32_t distance = length - pos;
    auto it = std::lower_bound(after_.begin(), after_.end(), distance, posBefore);
    return it != after_.end() && it->pos == distance ? it->code : 0;
}

void ForeignStore::in(int32_t from, int32_t to, int32_t gap, int32_t length,
                      std::vector<ForeignChar>& found) const {
    found.clear();
    if (from >= to) return;
    // The two runs are found first, so that the list is made once at its size.
    auto before = before_.end(), beforeEnd = before_.end();
    if (from < gap) {
        before = std::lower_bound(before_.begin(), before_.end(), from, posBefore);
        beforeEnd = std::lower_bound(before, before_.end(), to, posBefore);
    }
    // Distances shrink as positions grow: the run is walked from its end.
    auto after = after_.begin(), afterEnd = after_.begin();
    if (to > gap) {
        // Positions below `to` have distances above length - to, hence the + 1 on both bounds.
        // With length 10, gap 4, from 2 and to 8, the run covers distances 3 to 6, which are
        // positions 7 down to 4.
        after = std::lower_bound(after_.begin(), after_.end(), length - to + 1, posBefore);
        afterEnd =
            std::lower_bound(after, after_.end(), length - std::max(from, gap) + 1, posBefore);
    }
    found.reserve(static_cast<size_t>((beforeEnd - before) + (afterEnd - after)));
    for (; before != beforeEnd; ++before) found.push_back({before->pos - from, before->code});
    const int32_t end = length - from;
    while (afterEnd != after) {
        --afterEnd;
        found.push_back({end - afterEnd->pos, afterEnd->code});
    }
}

void ForeignStore::assign(std::vector<ForeignChar> chars, int32_t gap, int32_t length) {
    std::erase_if(chars, [&](const ForeignChar& c) { return c.pos < 0 || c.pos >= length; });
    // Stable, so that of several entries at one position the first one given survives the unique
    // below.
    std::stable_sort(chars.begin(), chars.end(),
                     [](const ForeignChar& a, const ForeignChar& b) { return a.pos < b.pos; });
    chars.erase(
        std::unique(chars.begin(), chars.end(),
                    [](const ForeignChar& a, const ForeignChar& b) { return a.pos == b.pos; }),
        chars.end());
    const auto split = std::lower_bound(chars.begin(), chars.end(), gap, posBefore);
    after_.clear();
    for (auto it = chars.end(); it != split;) {
        --it;
        after_.push_back({length - it->pos, it->code});
    }
    chars.erase(split, chars.end());
    before_ = std::move(chars);
}

void ForeignStore::clear() {
    before_.clear();
    after_.clear();
}

void ForeignStore::moveGap(int32_t gap, int32_t target, int32_t length) {
    if (target > gap) {
        while (!after_.empty() && length - after_.back().pos < target) {
            before_.push_back({length - after_.back().pos, after_.back().code});
            after_.pop_back();
        }
    } else {
        while (!before_.empty() && before_.back().pos >= target) {
            after_.push_back({length - before_.back().pos, before_.back().code});
            before_.pop_back();
        }
    }
}

// Popping from the back is enough because the span touches the gap: no entry to be kept lies
// between them. length still counts the text being removed.
void ForeignStore::erase(int32_t from, int32_t to, int32_t gap, int32_t length) {
    if (from >= to) return;
    if (to <= gap) {
        while (!before_.empty() && before_.back().pos >= from) before_.pop_back();
    } else {
        while (!after_.empty() && length - after_.back().pos < to) after_.pop_back();
    }
}

// Entries after the gap keep their distance from the end. Until the caller moves the gap on by
// count, the new entries in before_ lie at or past it.
void ForeignStore::insertAtGap(std::span<const ForeignChar> chars, int32_t count, int32_t gap) {
    int32_t last = -1;
    for (const ForeignChar& c : chars) {
        // Out of order or outside the text, an entry would break the order of the store.
        if (c.pos <= last || c.pos >= count) continue;
        before_.push_back({gap + c.pos, c.code});
        last = c.pos;
    }
}

}  // namespace pelto
