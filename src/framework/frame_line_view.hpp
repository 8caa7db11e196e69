#pragma once

#include <string_view>

#include "framework/draw_buffer.hpp"
#include "framework/view.hpp"

namespace pelto {

// A view that sits on the bottom row of its window's frame and shows a short text on the frame
// line: drawn in the frame's colour, with the single line of a dragged frame while the window
// is dragged, and kept on the bottom row when the window is resized.
class FrameLineView : public View {
  public:
    explicit FrameLineView(const Rect& bounds);

    Palette getPalette() const override;
    void setState(uint16_t flag, bool enable) override;

  protected:
    uint8_t lineColor() const;
    // The whole row as frame line in lineColor().
    DrawBuffer frameLine() const;
    // Puts text onto the row from cell x on, cut at the view's right edge, and writes the row.
    void writeFrameLine(DrawBuffer& row, int x, std::string_view text);
};

}  // namespace pelto
