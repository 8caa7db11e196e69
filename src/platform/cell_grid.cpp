/*
 * Resizes a grid by copying the shared top left rectangle into a fresh vector.
 */
#include "platform/cell_grid.hpp"

#include <algorithm>

namespace pelto {

void CellGrid::resize(Point size) {
    size = {std::max(size.x, 0), std::max(size.y, 0)};
    std::vector<Cell> resized(static_cast<size_t>(size.x * size.y));
    for (int y = 0; y < std::min(size_.y, size.y); ++y)
        for (int x = 0; x < std::min(size_.x, size.x); ++x)
            resized[static_cast<size_t>(y * size.x + x)] = cells_[index(x, y)];
    // Set only after copying: index() needs the old width until then.
    size_ = size;
    cells_ = std::move(resized);
}

}  // namespace pelto
