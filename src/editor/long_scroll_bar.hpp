#pragma once

#include <array>
#include <cstdint>

#include "framework/view.hpp"

namespace pelto {

// A scroll bar whose value and range are 32-bit, so texts with more lines than a 16-bit bar
// holds still scroll to their end. A width of 1 makes it vertical, anything else horizontal.
class LongScrollBar : public View {
  public:
    // Parts of the bar under the mouse; a vertical bar's parts are these + 4.
    static constexpr int partBackArrow = 0;
    static constexpr int partForwardArrow = 1;
    static constexpr int partPageBack = 2;
    static constexpr int partPageForward = 3;
    static constexpr int partThumb = 8;

    explicit LongScrollBar(const Rect& bounds);

    void draw() override;
    Palette getPalette() const override;
    void handleEvent(Event& event) override;
    // Tells the owner that the value changed.
    virtual void notifyChanged();
    // The value change of one click on part: the page step for page parts, else the arrow step;
    // backwards for back parts.
    virtual int32_t stepFor(int part) const;

    // Clamps value into min .. max (max at least min); redraws and notifies only on a change.
    void setParams(int32_t newValue, int32_t newMin, int32_t newMax, int32_t newPageStep,
                   int32_t newArrowStep);
    void setValue(int32_t newValue);

    bool vertical() const { return size.x == 1; }
    // Cells along the bar, arrows included; at least 3.
    int barSize() const;
    // Cell of the thumb, 1 .. barSize()-2.
    int thumbCell() const;
    // The value a thumb at cell stands for (the inverse of thumbCell).
    int32_t valueAtCell(int cell) const;

    int32_t value = 0;
    int32_t minValue = 0;
    int32_t maxValue = 0;
    int32_t pageStep = 1;
    int32_t arrowStep = 1;
    // Back arrow, forward arrow, page area, thumb, and the fill of a bar without range.
    std::array<uint8_t, 5> glyphs{};

  private:
    // The part at a position along the bar, -1 when the mouse is off the bar.
    int partAt(Point global) const;
    int along(Point global) const;
    void drawWithThumb(int cell);
    void trackThumb(Event& event);
    bool handleKey(uint16_t keyCode);
};

}  // namespace pelto
