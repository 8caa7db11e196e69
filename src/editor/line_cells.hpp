#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "editor/text_buffer.hpp"
#include "platform/foreign_glyph.hpp"
#include "platform/grapheme_clusters.hpp"
#include "platform/text_code.hpp"

namespace pelto {

// The Unicode character at pos of a text: the one CP437 lacks, or the code of its byte.
inline char32_t codeAt(const TextBuffer& text, TextPos pos) {
    const char32_t foreign = text.foreignAt(pos);
    return foreign != 0 ? foreign : cp437::codeOfByte(text.charAt(pos));
}

// Steps through one line of a text character by character, counting screen cells. A character is
// a grapheme cluster: a CP437 byte or a character that CP437 lacks, with the marks, joiners and
// modifiers that belong to it. A CP437 byte takes one cell; a cluster takes what terminals give
// it (a mark with nothing before it takes a cell of its own). Only the characters passed are
// read, so a walk costs what it covers.
class LineCells {
  public:
    // From a line's first position up to lineEnd (the line's end or a position before it).
    LineCells(const TextBuffer& text, TextPos lineStart, TextPos lineEnd);
    ~LineCells();
    LineCells(const LineCells&) = delete;
    LineCells& operator=(const LineCells&) = delete;

    TextPos pos() const { return pos_; }
    int32_t column() const { return column_; }
    TextPos lineEnd() const { return end_; }
    bool atEnd() const { return pos_ >= end_; }
    // The character at pos: the one CP437 lacks (0 for a byte of the text; a cluster code for a
    // cluster of several characters but one mark), the one mark that joins it (0 for none), its
    // cells, and where the next character starts.
    char32_t foreign() const { return foreign_; }
    char32_t mark() const { return mark_; }
    int width() const { return width_; }
    TextPos next() const { return next_; }

    void step() {
        if (atEnd()) return;
        column_ += width_;
        pos_ = next_;
        look();
    }
    // Hands each character from here on that starts left of column `limit` to
    // visit(pos, column, width, foreign, mark), as stepping would describe it, and stops at the
    // first one that does not. A run of characters that CP437 lacks is passed from the line's list
    // in a loop of its own, which keeps a row of them as cheap to draw as one of bytes.
    template <class Visit>
    void walk(int32_t limit, Visit&& visit) {
        while (!atEnd() && column_ < limit) {
            visit(pos_, column_, width_, foreign_, mark_);
            if (next_ == aheadPos_ && aheadPos_ < end_ && aheadPos_ >= chunkFrom_)
                walkRun(limit, visit);
            else
                step();
        }
    }
    // To the character that covers column, or the line's end.
    void stepToColumn(int32_t column);
    // To the first character that starts at or after pos, or the line's end.
    void stepToPos(TextPos pos);

  private:
    // walk() from the character after pos_, which is chunk_[chunkIndex_]: each character of the
    // run that has no mark after it is visited; the walk then stands at the first one not visited.
    template <class Visit>
    void walkRun(int32_t limit, Visit& visit) {
        const ForeignChar* entries = chunk_.data();
        const size_t count = chunk_.size();
        const TextPos from = chunkFrom_;
        CellWidths& widths = widths_;
        TextPos pos = next_;
        int32_t column = column_ + width_;
        size_t i = chunkIndex_;
        int width = widths.of(entries[i].code);
        while (column < limit && i + 1 < count) {
            const TextPos following = from + entries[i + 1].pos;
            // Each width is asked once: as the following character's, then used as its own.
            const int followingWidth = following == pos + 1 ? widths.of(entries[i + 1].code) : 1;
            // A character that may join this one, or one that may not stand alone, is left to
            // look().
            if (width == 0 || (following == pos + 1 &&
                               !grapheme::startsSurely(entries[i].code, entries[i + 1].code)))
                break;
            visit(pos, column, width, entries[i].code, char32_t{0});
            column += width;
            ++i;
            if (following != ++pos) break;
            width = followingWidth;
        }
        pos_ = pos;
        column_ = column;
        chunkIndex_ = i;
        aheadPos_ = from + entries[i].pos;
        aheadCode_ = entries[i].code;
        look();
    }
    // Describes the character at pos_. Inline with step(), as a row is drawn by stepping through
    // every character in sight.
    void look() {
        foreign_ = mark_ = 0;
        width_ = 1;
        next_ = pos_;
        if (atEnd()) return;
        const char32_t first = nextForeign(pos_) == pos_ ? aheadCode_ : 0;
        next_ = pos_ + 1;
        if (next_ < end_ && nextForeign(next_) == next_) {
            lookCluster(first);
            return;
        }
        foreign_ = first;
        if (first != 0) width_ = std::max(widths_.of(first), 1);
    }
    // look() where a character CP437 lacks follows the one at pos_ (given, 0 for a byte).
    void lookCluster(char32_t first);
    // Where the next character CP437 lacks stands at or after p (p never goes back), its code in
    // aheadCode_; end_ when there is none. Asked twice for most positions, so the answer is kept.
    TextPos nextForeign(TextPos p) {
        if (p <= aheadPos_) return aheadPos_;
        // Mostly the chunk's next entry: characters CP437 lacks come in runs.
        const size_t next = chunkIndex_ + 1;
        if (aheadPos_ >= chunkFrom_ && next < chunk_.size() && chunkFrom_ + chunk_[next].pos >= p) {
            chunkIndex_ = next;
            aheadPos_ = chunkFrom_ + chunk_[next].pos;
            aheadCode_ = chunk_[next].code;
            return aheadPos_;
        }
        findForeign(p);
        return aheadPos_;
    }
    void findForeign(TextPos p);
    // The characters that CP437 lacks from p on, a chunk of positions at a time.
    void loadChunk(TextPos p);
    // Plain bytes up to the next character that CP437 lacks are stepped over at once.
    void skipPlain(int32_t cells);

    const TextBuffer& text_;
    CellWidths& widths_;
    const bool holdsForeign_;
    TextPos end_;
    TextPos pos_;
    int32_t column_ = 0;
    char32_t foreign_ = 0;
    char32_t mark_ = 0;
    int width_ = 1;
    TextPos next_;
    std::u32string cluster_;          // the code points of the last cluster looked at
    std::vector<ForeignChar> chunk_;  // of chunkFrom_ .. chunkTo_-1, positions relative to it
    size_t chunkIndex_ = 0;           // the first entry not before the last position asked
    TextPos chunkFrom_;
    TextPos chunkTo_;
    TextPos aheadPos_;  // the last answer of nextForeign
    char32_t aheadCode_ = 0;
};

}  // namespace pelto
