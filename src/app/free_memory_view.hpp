#pragma once

#include <cstdint>
#include <string>

#include "framework/view.hpp"

namespace pelto {

// Below this many free bytes the memory display blinks.
constexpr uint64_t lowMemoryBytes = 64000;

// The free memory in KB right-aligned in width - 3 columns and " KB", or in MB with " MB" when
// the KB figure is too wide.
std::string freeMemoryText(uint64_t bytes, int width);

// The free memory at the right end of the menu bar, refreshed from the application's idle work.
class FreeMemoryView : public View {
  public:
    explicit FreeMemoryView(const Rect& bounds);

    void draw() override;
    // Measures the free memory and redraws when it changed.
    void update();
    void update(uint64_t freeBytes);

    uint64_t lastFree = 0;
};

}  // namespace pelto
