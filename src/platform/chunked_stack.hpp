#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace pelto {

// A stack of many small values in blocks of a fixed size: it grows without moving what it holds,
// so that growing to millions of values never holds an old and a new copy at once.
template <class T, size_t blockSize = 32768>
class ChunkedStack {
  public:
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const T& operator[](size_t i) const { return blocks_[i / blockSize][i % blockSize]; }
    T& operator[](size_t i) { return blocks_[i / blockSize][i % blockSize]; }
    const T& back() const { return (*this)[size_ - 1]; }
    T& back() { return (*this)[size_ - 1]; }

    void push_back(const T& value) {
        if (size_ == blocks_.size() * blockSize)
            blocks_.push_back(std::make_unique_for_overwrite<T[]>(blockSize));
        (*this)[size_++] = value;
    }
    // The emptied block is given back only when the one before it empties too, so that a value
    // pushed and popped at a block's edge again and again allocates nothing.
    void pop_back() {
        --size_;
        if (blocks_.size() > 1 && size_ + blockSize <= (blocks_.size() - 1) * blockSize)
            blocks_.pop_back();
    }
    void clear() {
        blocks_.clear();
        size_ = 0;
    }

  private:
    std::vector<std::unique_ptr<T[]>> blocks_;
    size_t size_ = 0;
};

}  // namespace pelto
