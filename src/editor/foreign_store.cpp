#include "editor/foreign_store.hpp"

#include <algorithm>

namespace pelto {

namespace {

bool posBefore(const ForeignChar& c, int32_t pos) {
    return c.pos < pos;
}

}  // namespace

char32_t ForeignStore::at(int32_t pos, int32_t gap, int32_t length) const {
    if (pos < gap) {
        auto it = std::lower_bound(before_.begin(), before_.end(), pos, posBefore);
        return it != before_.end() && it->pos == pos ? it->code : 0;
    }
    const int32_t distance = length - pos;
    auto it = std::lower_bound(after_.begin(), after_.end(), distance, posBefore);
    return it != after_.end() && it->pos == distance ? it->code : 0;
}

std::vector<ForeignChar> ForeignStore::in(int32_t from, int32_t to, int32_t gap,
                                          int32_t length) const {
    std::vector<ForeignChar> found;
    if (from >= to) return found;
    if (from < gap) {
        auto it = std::lower_bound(before_.begin(), before_.end(), from, posBefore);
        for (; it != before_.end() && it->pos < to; ++it)
            found.push_back({it->pos - from, it->code});
    }
    if (to > gap) {
        // Distances shrink as positions grow: walk from the nearest position to the gap on.
        const int32_t first = std::max(from, gap);
        auto it = std::lower_bound(after_.begin(), after_.end(), length - first + 1, posBefore);
        while (it != after_.begin()) {
            --it;
            const int32_t pos = length - it->pos;
            if (pos >= to) break;
            found.push_back({pos - from, it->code});
        }
    }
    return found;
}

void ForeignStore::assign(std::vector<ForeignChar> chars, int32_t gap, int32_t length) {
    std::erase_if(chars, [&](const ForeignChar& c) { return c.pos < 0 || c.pos >= length; });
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

void ForeignStore::erase(int32_t from, int32_t to, int32_t gap, int32_t length) {
    if (from >= to) return;
    if (to <= gap) {
        while (!before_.empty() && before_.back().pos >= from) before_.pop_back();
    } else {
        while (!after_.empty() && length - after_.back().pos < to) after_.pop_back();
    }
}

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
