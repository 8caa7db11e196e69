/*
 * Holds marked ranges in ascending order and finds places among them by binary search, with the
 * last answer as a shortcut. assign puts in the results of a check, while replaced shifts or drops
 * ranges as the text changes and widens the span still to be checked. The lookups share the same
 * search.
 */
#include "editor/word_marks.hpp"

#include <algorithm>

namespace pelto {

namespace {

bool endsBefore(const WordMarks::Range& r, TextPos pos) {
    return r.end < pos;
}

}  // namespace

size_t WordMarks::firstEndingFrom(TextPos pos) const {
    const size_t n = ranges_.size();
    size_t i = hint_;
    // The hint holds only if the range before it ends before pos and its own does not; clear() may
    // also have left it beyond the end.
    if (i > n || (i > 0 && ranges_[i - 1].end >= pos) || (i < n && ranges_[i].end < pos))
        i = static_cast<size_t>(std::lower_bound(ranges_.begin(), ranges_.end(), pos, endsBefore) -
                                ranges_.begin());
    hint_ = i;
    return i;
}

bool WordMarks::assign(TextPos from, TextPos to, const std::vector<Range>& found) {
    // Ends are exclusive: for from = 10, a range 5..10 stays and 5..11 is replaced.
    const auto first = ranges_.begin() + static_cast<std::ptrdiff_t>(firstEndingFrom(from + 1));
    auto last = first;
    while (last != ranges_.end() && last->start < to) ++last;
    if (std::equal(first, last, found.begin(), found.end())) return false;
    const auto at = ranges_.erase(first, last);
    ranges_.insert(at, found.begin(), found.end());
    return true;
}

void WordMarks::replaced(TextPos pos, int32_t removed, int32_t inserted, bool writesLetters) {
    // The watched word is settled first, since it depends on whether changes were pending before
    // this one.
    ++changes_;
    if (writesLetters && !changed())
        watchWord(pos, pos + inserted);
    else if (writesLetters && mayWatch(pos, removed))
        watchTo_ += inserted - removed;
    else
        unwatchWord();
    if (watchTo_ <= watchFrom_) unwatchWord();
    // With 4 bytes at 10 replaced by 1, position 20 becomes 17, 12 becomes 10 and 5 stays.
    const auto moved = [&](TextPos p) {
        return p >= pos + removed ? p + inserted - removed : std::min(p, pos);
    };
    if (changed()) {
        changedFrom_ = std::min(moved(changedFrom_), pos);
        changedTo_ = std::max(moved(changedTo_), pos + inserted);
    } else {
        changedFrom_ = pos;
        changedTo_ = pos + inserted;
    }
    // A word ends or starts right at pos as well: typing there lengthens it.
    const auto touched = ranges_.begin() + static_cast<std::ptrdiff_t>(firstEndingFrom(pos));
    auto behind = touched;
    while (behind != ranges_.end() && behind->start <= pos + removed) ++behind;
    const auto after = ranges_.erase(touched, behind);
    for (auto r = after; r != ranges_.end(); ++r) {
        r->start += inserted - removed;
        r->end += inserted - removed;
    }
}

const WordMarks::Range* WordMarks::firstReaching(TextPos from) const {
    return ranges_.data() + firstEndingFrom(from + 1);
}

const WordMarks::Range* WordMarks::rangeAt(TextPos pos) const {
    // Where two ranges meet at pos, the earlier one is returned.
    const size_t i = firstEndingFrom(pos);
    return i < ranges_.size() && ranges_[i].start <= pos ? &ranges_[i] : nullptr;
}

}  // namespace pelto
