#pragma once

#include "framework/view.hpp"

namespace pelto {

// A scroll bar: vertical when one column wide, else horizontal. Arrows step by arrowStep, the
// areas beside the indicator by pageStep, and the indicator can be dragged; holding the mouse
// repeats. It tells its owner of every change (cmdScrollBarChanged) and of every press
// (cmdScrollBarClicked). Keys work when the owner hands them on, or always with handleKeys.
class ScrollBar : public View {
  public:
    explicit ScrollBar(const Rect& bounds);

    void draw() override;
    void handleEvent(Event& event) override;
    Palette getPalette() const override;

    // Values are kept within min … max; max below min counts as min.
    void setParams(int value, int min, int max, int pageStep, int arrowStep);
    void setRange(int min, int max) { setParams(value, min, max, pageStep, arrowStep); }
    void setValue(int v) { setParams(v, minVal, maxVal, pageStep, arrowStep); }
    // Reacts to keys in its owner's post-processing, without being handed them.
    void handleKeys() { options |= ofPostProcess; }

    bool vertical() const { return size.x == 1; }

    int value = 0;
    int minVal = 0;
    int maxVal = 0;
    int pageStep = 1;
    int arrowStep = 1;

  protected:
    // Tells the owner that the value changed.
    virtual void scrollDraw();

  private:
    enum class Part { none, lowArrow, highArrow, lowPage, highPage, indicator };
    int length() const;  // cells along the bar, at least 3
    int indicatorPos() const;
    int valueAt(int pos) const;
    Part partAt(Point local) const;
    int stepOf(Part part) const;
    bool handleKey(uint16_t key);
};

}  // namespace pelto
