#pragma once

#include "framework/group.hpp"

namespace pelto {

// The pattern behind all windows.
class Background : public View {
  public:
    Background(const Rect& bounds, uint8_t pattern);
    void draw() override;
    Palette getPalette() const override;

    uint8_t pattern;
};

// The area between menu bar and status line that holds the windows.
class Desktop : public Group {
  public:
    explicit Desktop(const Rect& bounds);

    void handleEvent(Event& event) override;
    // Arranges the visible tileable windows in a grid / stacked with offset frames.
    void tile(const Rect& area);
    void cascade(const Rect& area);

    Background* background = nullptr;
};

}  // namespace pelto
