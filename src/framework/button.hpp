#pragma once

#include <string>
#include <string_view>

#include "framework/view.hpp"

namespace pelto {

// Button flags.
constexpr uint8_t bfNormal = 0x00;
constexpr uint8_t bfDefault = 0x01;  // pressed by Enter wherever the focus is in the dialog

// A push button with a shadow drawn inside its bounds (one column right, one row below). It
// posts its command when clicked, on Space or Enter while focused, and on its hot letter; it is
// disabled while its command is.
class Button : public View {
  public:
    Button(const Rect& bounds, std::string_view title, uint16_t command, uint8_t flags);

    void draw() override;
    void handleEvent(Event& event) override;
    void setState(uint16_t flag, bool enable) override;
    Palette getPalette() const override;
    virtual void press();

    std::string title;  // CP437, hot letter between "~"
    uint16_t command;
    uint8_t flags;

  private:
    void drawState(bool down);
    void trackMouse(Event& event);

    // Shows and acts as the default button; false while another button has the focus.
    bool amDefault_;
};

}  // namespace pelto
