#include "editor/line_cells.hpp"

#include <algorithm>

#include "platform/foreign_glyph.hpp"

namespace pelto {

namespace {

// Positions read from the store at a time.
constexpr int32_t chunkLength = 4096;

}  // namespace

LineCells::LineCells(const TextBuffer& text, TextPos lineStart, TextPos lineEnd)
    : text_(text),
      end_(lineEnd),
      pos_(lineStart),
      next_(lineStart),
      chunkFrom_(lineStart),
      chunkTo_(lineStart) {
    look();
}

TextPos LineCells::nextForeign(TextPos p) {
    if (!text_.holdsForeign()) return end_;
    for (;;) {
        if (p >= chunkTo_) {
            if (p >= end_) return end_;
            chunkFrom_ = p;
            chunkTo_ = std::min(end_, p + chunkLength);
            chunk_ = text_.foreignIn(chunkFrom_, chunkTo_);
            chunkIndex_ = 0;
        }
        while (chunkIndex_ < chunk_.size() && chunkFrom_ + chunk_[chunkIndex_].pos < p)
            ++chunkIndex_;
        if (chunkIndex_ < chunk_.size()) return chunkFrom_ + chunk_[chunkIndex_].pos;
        p = chunkTo_;
    }
}

char32_t LineCells::foreignAt(TextPos p) {
    return nextForeign(p) == p && p < end_ ? chunk_[chunkIndex_].code : 0;
}

void LineCells::look() {
    foreign_ = mark_ = 0;
    width_ = 1;
    next_ = pos_;
    if (atEnd()) return;
    foreign_ = foreignAt(pos_);
    if (foreign_ != 0) width_ = std::max(cellWidth(foreign_), 1);
    next_ = pos_ + 1;
    for (char32_t code; next_ < end_ && (code = foreignAt(next_)) != 0 && cellWidth(code) == 0;
         ++next_)
        if (mark_ == 0) mark_ = code;
}

void LineCells::step() {
    if (atEnd()) return;
    column_ += width_;
    pos_ = next_;
    look();
}

void LineCells::skipPlain(int32_t cells) {
    if (foreign_ != 0 || mark_ != 0 || cells <= 1) return;
    const int32_t plain = std::min(nextForeign(pos_), end_) - pos_;
    // The last plain byte stays for step(): a mark may join it.
    const int32_t n = std::min(cells, plain - 1);
    if (n <= 0) return;
    pos_ += n;
    column_ += n;
    look();
}

void LineCells::stepToColumn(int32_t column) {
    while (!atEnd() && column_ + width_ <= column) {
        skipPlain(column - column_);
        if (column_ + width_ <= column) step();
    }
}

void LineCells::stepToPos(TextPos pos) {
    while (!atEnd() && pos_ < pos) {
        skipPlain(pos - pos_);
        if (pos_ < pos) step();
    }
}

}  // namespace pelto
