#include "editor/line_cells.hpp"

#include <algorithm>

namespace pelto {

namespace {

// Positions read from the store at a time.
constexpr int32_t chunkLength = 4096;

// The room of a list that a walk has finished with, for the next one: a row is drawn by a walk
// of its own, and the next row need not ask for memory again.
std::vector<ForeignChar>& spareChunk() {
    thread_local std::vector<ForeignChar> spare;
    return spare;
}

}  // namespace

LineCells::LineCells(const TextBuffer& text, TextPos lineStart, TextPos lineEnd)
    : text_(text),
      widths_(cellWidths()),
      holdsForeign_(text.holdsForeign()),
      end_(lineEnd),
      pos_(lineStart),
      next_(lineStart),
      chunk_(std::move(spareChunk())),
      chunkFrom_(lineStart),
      chunkTo_(lineStart),
      aheadPos_(lineStart - 1) {
    chunk_.clear();
    look();
}

void LineCells::findForeign(TextPos p) {
    while (holdsForeign_ && p < end_) {
        if (p >= chunkTo_) loadChunk(p);
        while (chunkIndex_ < chunk_.size() && chunkFrom_ + chunk_[chunkIndex_].pos < p)
            ++chunkIndex_;
        if (chunkIndex_ < chunk_.size()) {
            aheadPos_ = chunkFrom_ + chunk_[chunkIndex_].pos;
            aheadCode_ = chunk_[chunkIndex_].code;
            return;
        }
        p = chunkTo_;
    }
    aheadPos_ = end_;
    aheadCode_ = 0;
}

LineCells::~LineCells() {
    if (chunk_.capacity() > spareChunk().capacity()) spareChunk() = std::move(chunk_);
}

void LineCells::loadChunk(TextPos p) {
    chunkFrom_ = p;
    chunkTo_ = std::min(end_, p + chunkLength);
    text_.foreignIn(chunkFrom_, chunkTo_, chunk_);
    chunkIndex_ = 0;
}

void LineCells::lookCluster(char32_t first) {
    const char32_t base = first != 0 ? first : codeAt(text_, pos_);
    grapheme::ClusterBreaker breaker;
    breaker.startsCluster(base);
    grapheme::ClusterWidth width;
    width.add(base, first != 0 ? widths_.of(base) : 1);
    cluster_.assign(1, base);
    for (; next_ < end_ && nextForeign(next_) == next_; ++next_) {
        if (breaker.startsCluster(aheadCode_)) break;
        width.add(aheadCode_, widths_.of(aheadCode_));
        cluster_ += aheadCode_;
    }
    width_ = width.cells();
    if (cluster_.size() == 2 && width.certain()) {
        // A character with one mark: drawn as the character with the mark over it.
        foreign_ = first;
        mark_ = cluster_[1];
    } else {
        foreign_ = cluster_.size() == 1 ? first : grapheme::clusterCode(cluster_);
    }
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
