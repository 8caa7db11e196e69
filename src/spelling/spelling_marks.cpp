#include "spelling/spelling_marks.hpp"

#include <algorithm>

namespace pelto {

namespace {

// The most text one request copies: a line longer than this is checked around the cursor.
constexpr TextPos mostRequestBytes = 64 * 1024;

}  // namespace

SpellingMarks::SpellingMarks(Editor& editor)
    : editor_(editor), checker_(markChecker()), owner_(checker_.newOwner()) {}

SpellingMarks::~SpellingMarks() {
    checker_.forget(owner_);
}

void SpellingMarks::refreshView(const View& view, const KnownWords& known) {
    WordMarks& marks = editor_.wordMarks;
    // Found anew below when the changes lie in the word at the cursor.
    marks.unwatchWord();
    const uint64_t changes = marks.changes();
    const bool changedMuch =
        marks.changed() && marks.changedTo() - marks.changedFrom() > mostRequestBytes;
    const bool all = view != checked_ || changedMuch;
    if (!all && !marks.changed()) return;
    // The word being typed is marked only once the cursor has left it: while the changes lie in
    // it there is nothing to ask, and they are asked about when the cursor is gone.
    if (!all && changesOnlyInWordAtCursor(view.wideLetters)) return;
    if (view == asked_ && changes == askedChanges_ && (askedAll_ || !all)) return;

    TextPos from, to;
    if (all) {
        from = editor_.moveLines(editor_.paintPos, editor_.scrollLine - editor_.paintLine);
        from = editor_.startOfLine(from);
        to = editor_.endOfLine(editor_.moveLines(from, std::max(editor_.size.y - 1, 0)));
    } else {
        from = editor_.startOfLine(marks.changedFrom());
        to = editor_.endOfLine(marks.changedTo());
    }
    MarkRequest r;
    if (to - from > mostRequestBytes) {
        const TextPos start =
            std::clamp(editor_.cursor - mostRequestBytes / 2, from, to - mostRequestBytes);
        r.cutStart = start > from;
        r.cutEnd = start + mostRequestBytes < to;
        from = start;
        to = start + mostRequestBytes;
    }
    r.owner = owner_;
    r.serial = ++serial_;
    r.changes = changes;
    r.from = from;
    r.bytes.resize(static_cast<size_t>(to - from));
    if (to > from) editor_.copyOut(r.bytes.data(), from, to - 1);
    editor_.foreignIn(from, to, r.foreign);
    r.walk = {view.skipQuotes, view.wideLetters, view.header.shiftedBy(from),
              editor_.commentLines().shiftedBy(from)};
    checker_.request(std::move(r), known);
    asked_ = view;
    askedChanges_ = changes;
    askedAll_ = all;
}

bool SpellingMarks::changesOnlyInWordAtCursor(bool wideLetters) {
    // The changes and the cursor lie in one run of letters, or the cursor stands at one.
    WordMarks& marks = editor_.wordMarks;
    const TextPos cursor = editor_.cursor;
    const TextPos from = std::min(marks.changedFrom(), cursor);
    const TextPos to = std::max(marks.changedTo(), cursor);
    const auto isLetter = [&](TextPos p) { return isWordLetter(editor_, p, wideLetters); };
    for (TextPos p = from; p < to; ++p)
        if (!isLetter(p)) return false;
    // The editor keeps it while typing goes on in it.
    if (from < to) {
        marks.watchWord(from, to);
        return true;
    }
    return isLetter(cursor) || (cursor > 0 && isLetter(cursor - 1));
}

bool SpellingMarks::takeWaitingAnswers() {
    WordMarks& marks = editor_.wordMarks;
    bool changed = false;
    for (const MarkAnswer& a : checker_.take(owner_)) {
        // Positions of another text than the one shown.
        if (a.changes != marks.changes()) continue;
        if (marks.assign(a.from, a.to, a.unknown)) changed = true;
        if (a.serial != serial_) continue;
        marks.clearChanged();
        if (askedAll_) checked_ = asked_;
    }
    return changed;
}

void SpellingMarks::switchOff() {
    checker_.forget(owner_);
    editor_.wordMarks.clear();
    editor_.wordMarks.clearChanged();
    editor_.wordMarks.unwatchWord();
    checked_ = asked_ = View{};
    askedChanges_ = UINT64_MAX;
}

}  // namespace pelto
