#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/chunked_stack.hpp"
#include "platform/message_form.hpp"

namespace pelto {

// Characters that CP437 lacks, each at a key (a text position, or a distance from the text's
// end), kept as a stack in ascending key order. A CJK text holds one on nearly every position:
// each takes two bytes here, a number for its code from a table of the codes met so far, and
// keys that follow each other form one run of eight bytes. Pushing and popping happen at the
// top only, as at a gap buffer's gap.
class ForeignRuns {
  public:
    bool empty() const { return ids_.empty(); }
    size_t size() const { return ids_.size(); }

    // Adds c above every entry; c.pos must be greater than the top's key. Inline: loading a CJK
    // text adds one for nearly every byte it gives.
    void push_back(ForeignChar c) {
        const auto index = static_cast<uint32_t>(ids_.size());
        const uint16_t id = numberOf(c.code);
        ids_.push_back(id);
        if (id == unnumbered) unnumbered_.push_back({index, c.code});
        if (index == 0 || c.pos != lastKey_ + 1) runs_.push_back({c.pos, index});
        lastKey_ = c.pos;
    }
    void pop_back();
    // The top entry: its key in pos.
    ForeignChar back() const;
    void clear();

    // The code at key, or 0 when none is there.
    char32_t find(int32_t key) const;
    // The same, where successive calls ask about keys close to each other: hint (0 at first)
    // remembers where the last one was found.
    char32_t find(int32_t key, size_t& hint) const;

    // Calls f(ForeignChar) for each entry with from <= key < to, in ascending order.
    template <class F>
    void visit(int32_t from, int32_t to, F f) const {
        if (from >= to || runs_.empty()) return;
        for (size_t r = runAtOrBefore(from); r < runs_.size() && runs_[r].key < to; ++r) {
            const Run run = runs_[r];
            const int32_t count = static_cast<int32_t>(runEnd(r) - run.first);
            const int32_t start = std::max(from, run.key);
            const int32_t stop = std::min(to, run.key + count);
            for (int32_t key = start; key < stop; ++key)
                f(ForeignChar{key, codeOf(run.first + static_cast<uint32_t>(key - run.key))});
        }
    }
    // The number of entries with from <= key < to.
    size_t count(int32_t from, int32_t to) const;

  private:
    struct Run {
        int32_t key;     // the key of its first entry
        uint32_t first;  // the index of its first entry
    };
    // A character whose code has no number of its own (the table is full, or the code is no
    // Unicode character) is kept aside, with its entry's index.
    struct Unnumbered {
        uint32_t index;
        char32_t code;
    };
    static constexpr uint16_t unnumbered = 0xFFFF;
    static constexpr char32_t lastCode = 0x10FFFF;
    static constexpr size_t pageBits = 8;
    static constexpr size_t pageSize = size_t{1} << pageBits;

    uint16_t numberOf(char32_t code) {
        if (code <= lastCode && !pageOf_.empty()) {
            const uint16_t page = pageOf_[code >> pageBits];
            if (page != 0) {
                const uint16_t number = pages_[(size_t{page} - 1) * pageSize + code % pageSize];
                if (number != 0) return static_cast<uint16_t>(number - 1);
            }
        }
        return newNumber(code);
    }
    // The number of a code met for the first time.
    uint16_t newNumber(char32_t code);
    char32_t codeOf(size_t index) const;
    uint32_t runEnd(size_t r) const {
        return r + 1 < runs_.size() ? runs_[r + 1].first : static_cast<uint32_t>(ids_.size());
    }
    // The last run whose first key is at most key, or 0.
    size_t runAtOrBefore(int32_t key) const;
    // The number of entries below key.
    size_t rank(int32_t key) const;
    // The index of the entry at key, or -1.
    int64_t indexIn(size_t r, int32_t key) const;

    ChunkedStack<Run> runs_;
    ChunkedStack<uint16_t> ids_;
    std::vector<Unnumbered> unnumbered_;
    // The table of codes: codes_[number], and the number + 1 of a code by its high and its low
    // bits (0 for none), the pages made as codes come.
    std::vector<char32_t> codes_;
    std::vector<uint16_t> pageOf_;
    std::vector<uint16_t> pages_;  // page p at p * pageSize
    int32_t lastKey_ = 0;          // the top's key
};

}  // namespace pelto
