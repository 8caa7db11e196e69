#pragma once

#include <cstdint>

#include "framework/frame_line_view.hpp"

namespace pelto {

// Line and column of the cursor, 0-based.
struct TextLocation {
    int16_t column = 0;
    int32_t line = 0;
    friend bool operator==(const TextLocation&, const TextLocation&) = default;
};

// The row on an edit window's frame showing the cursor as " line:column " (1-based) with the
// colon always on cell 7, and a mark in cell 0 while the text is modified.
class EditorIndicator : public FrameLineView {
  public:
    explicit EditorIndicator(const Rect& bounds);

    void draw() override;
    // Redraws only when something changed.
    void setValue(TextLocation newLocation, bool newModified);

    TextLocation location;
    bool modified = false;
};

}  // namespace pelto
