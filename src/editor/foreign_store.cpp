/*
 * Both runs work as stacks whose tops face the gap, so edits and gap moves push and pop there,
 * while lookups search by position before the gap and by distance from the end after it. Positions
 * are turned into distances and back with length - pos, so the length passed in must be the one
 * the stored distances were made with. Growing or shrinking the text at the gap leaves the
 * distances behind it valid.
 */
#include "editor/foreign_store.hpp"

#include <algorithm>

namespace pelto {

char32_t ForeignStore::at(int32_t pos, int32_t gap, int32_t length) const {
    // With length 10 and gap 4, position 7 is looked up after the gap as distance 3.
    return pos < gap ? before_.find(pos) : after_.find(length - pos);
}

char32_t ForeignStore::at(int32_t pos, int32_t gap, int32_t length, Hint& hint) const {
    return pos < gap ? before_.find(pos, hint.before) : after_.find(length - pos, hint.after);
}

void ForeignStore::in(int32_t from, int32_t to, int32_t gap, int32_t length,
                      std::vector<ForeignChar>& found) const {
    found.clear();
    if (from >= to) return;
    const int32_t beforeTo = std::min(to, gap);
    // Distances shrink as positions grow: the span after the gap is keyed
    // length-to+1 .. length-max(from,gap).
    const int32_t afterFrom = length - to + 1;
    const int32_t afterTo = length - std::max(from, gap) + 1;
    // Counted first, so that the list is made once at its size.
    found.reserve(before_.count(from, beforeTo) + after_.count(afterFrom, afterTo));
    before_.visit(from, beforeTo, [&](ForeignChar c) { found.push_back({c.pos - from, c.code}); });
    const size_t firstAfter = found.size();
    after_.visit(afterFrom, afterTo, [&](ForeignChar c) {
        found.push_back({length - c.pos - from, c.code});
    });
    // The second run yields ascending distances, which are descending positions, so only that part
    // is turned round to make the whole list ascend.
    std::reverse(found.begin() + static_cast<ptrdiff_t>(firstAfter), found.end());
}

void ForeignStore::assign(std::vector<ForeignChar> chars, int32_t gap, int32_t length) {
    std::erase_if(chars, [&](const ForeignChar& c) { return c.pos < 0 || c.pos >= length; });
    // Stable, so that of several entries at one position the first given survives unique().
    std::stable_sort(chars.begin(), chars.end(),
                     [](const ForeignChar& a, const ForeignChar& b) { return a.pos < b.pos; });
    chars.erase(
        std::unique(chars.begin(), chars.end(),
                    [](const ForeignChar& a, const ForeignChar& b) { return a.pos == b.pos; }),
        chars.end());
    clear();
    const auto split = std::partition_point(chars.begin(), chars.end(),
                                            [gap](const ForeignChar& c) { return c.pos < gap; });
    for (auto it = chars.begin(); it != split; ++it) before_.push_back(*it);
    // Walked from the end, so that distances are pushed in ascending order and the entry nearest
    // the gap lands on top.
    for (auto it = chars.end(); it != split;) {
        --it;
        after_.push_back({length - it->pos, it->code});
    }
}

void ForeignStore::assignFromEnd(ForeignRuns fromEnd, int32_t gap, int32_t length) {
    before_.clear();
    after_ = std::move(fromEnd);
    // Distances from the end describe a store whose gap is at 0; moving the gap then carries the
    // entries before it across.
    moveGap(0, gap, length);
}

void ForeignStore::clear() {
    before_.clear();
    after_.clear();
}

void ForeignStore::moveGap(int32_t gap, int32_t target, int32_t length) {
    if (target > gap) {
        while (!after_.empty() && length - after_.back().pos < target) {
            const ForeignChar c = after_.back();
            before_.push_back({length - c.pos, c.code});
            after_.pop_back();
        }
    } else {
        // An entry exactly at target belongs after the gap, hence >= here and < above.
        while (!before_.empty() && before_.back().pos >= target) {
            const ForeignChar c = before_.back();
            after_.push_back({length - c.pos, c.code});
            before_.pop_back();
        }
    }
}

// Popping stops only at the far edge of the span, so entries between the span and the gap would go
// too if it did not touch the gap.
void ForeignStore::erase(int32_t from, int32_t to, int32_t gap, int32_t length) {
    if (from >= to) return;
    if (to <= gap) {
        while (!before_.empty() && before_.back().pos >= from) before_.pop_back();
    } else {
        while (!after_.empty() && length - after_.back().pos < to) after_.pop_back();
    }
}

void ForeignStore::insertAtGap(std::span<const ForeignChar> chars, int32_t count, int32_t gap) {
    // Starting at -1 also turns away negative positions.
    int32_t last = -1;
    for (const ForeignChar& c : chars) {
        // Out of order or outside the text, an entry would break the order of the store.
        if (c.pos <= last || c.pos >= count) continue;
        before_.push_back({gap + c.pos, c.code});
        last = c.pos;
    }
}

}  // namespace pelto
