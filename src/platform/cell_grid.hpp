#pragma once

#include <vector>

#include "platform/geometry.hpp"
#include "platform/terminal.hpp"

namespace pelto {

// A screen's worth of cells, row by row. Cells outside the grid are never written and read as
// a blank.
class CellGrid {
  public:
    explicit CellGrid(Point size = {}) { resize(size); }

    Point size() const { return size_; }
    Cell at(int x, int y) const { return contains(x, y) ? cells_[index(x, y)] : Cell{}; }
    void write(int x, int y, const Cell* cells, int count) {
        for (int i = 0; i < count; ++i)
            if (contains(x + i, y)) cells_[index(x + i, y)] = cells[i];
    }
    // Keeps what fits into the new size; new cells are blank.
    void resize(Point size);

    friend bool operator==(const CellGrid&, const CellGrid&) = default;

  private:
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < size_.x && y < size_.y; }
    size_t index(int x, int y) const { return static_cast<size_t>(y * size_.x + x); }

    Point size_;
    std::vector<Cell> cells_;  // size_.x * size_.y, row-major
};

}  // namespace pelto
