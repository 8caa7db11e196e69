#pragma once

#include <string>
#include <string_view>

#include "framework/view.hpp"

namespace pelto {

// The caption of a control. Clicking it or pressing its hot letter focuses the control; it is
// highlighted while the control has the focus.
class Label : public View {
  public:
    Label(const Rect& bounds, std::string_view text, View* link);

    void draw() override;
    void handleEvent(Event& event) override;
    Palette getPalette() const override;

    std::string text;  // CP437, hot letter between "~"
    View* link;        // observed; lives in the same dialog
    bool light = false;

  private:
    void focusLink(Event& event);
};

}  // namespace pelto
