#include "spelling/spelling_marks.hpp"

#include <algorithm>

#include "editor/editor.hpp"
#include "spelling/mark_checker.hpp"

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

void SpellingMarks::refresh(const KnownWords& known, const LeftOutHeader& header, bool skipQuotes) {
    WordMarks& marks = editor_.wordMarks;
    const View view{editor_.scrollLine,
                    editor_.size.y,
                    header,
                    skipQuotes,
                    known.system() != nullptr,
                    checker_.dictionaryChanges()};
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
    r.walk = {skipQuotes, view.wideLetters, header.shiftedBy(from),
              editor_.commentLines().shiftedBy(from)};
    checker_.request(std::move(r), known);
    asked_ = view;
    askedChanges_ = changes;
    askedAll_ = all;
}

bool SpellingMarks::changesOnlyInWordAtCursor(bool wideLetters) {
    // The changes and the cursor lie in one run of letters, or the cursor stands at one.
    const WordMarks& marks = editor_.wordMarks;
    const TextPos cursor = editor_.cursor;
    const TextPos from = std::min(marks.changedFrom(), cursor);
    const TextPos to = std::max(marks.changedTo(), cursor);
    const auto isLetter = [&](TextPos p) { return isWordLetter(editor_, p, wideLetters); };
    const auto letters = [&](TextPos a, TextPos b) {
        for (TextPos p = std::max(a, from); p < std::min(b, to); ++p)
            if (!isLetter(p)) return false;
        return true;
    };
    // The letters found last time are letters still, but where one change since wrote (and the
    // byte behind it, as a joining mark there now joins another): only those and what the span
    // grew by are looked at.
    const WordMarks::Change& last = marks.lastChange();
    bool all;
    if (lettersWideLetters_ == wideLetters && marks.changes() == lettersChanges_) {
        all = letters(from, lettersFrom_) && letters(lettersTo_, to);
    } else if (lettersWideLetters_ == wideLetters && marks.changes() == lettersChanges_ + 1 &&
               last.pos >= lettersFrom_ && last.pos + last.removed <= lettersTo_) {
        const TextPos lettersTo = lettersTo_ - last.removed + last.inserted;
        all = letters(from, lettersFrom_) && letters(last.pos, last.pos + last.inserted + 1) &&
              letters(lettersTo, to);
    } else {
        all = letters(from, to);
    }
    lettersChanges_ = all ? marks.changes() : UINT64_MAX - 1;
    lettersFrom_ = from;
    lettersTo_ = to;
    lettersWideLetters_ = wideLetters;
    if (!all) return false;
    if (from < to) return true;
    return isLetter(cursor) || (cursor > 0 && isLetter(cursor - 1));
}

bool SpellingMarks::takeAnswers() {
    // Most idle moments find none: they then leave at once.
    if (!checker_.hasAnswers()) return false;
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
    checked_ = asked_ = View{};
    askedChanges_ = UINT64_MAX;
}

}  // namespace pelto
