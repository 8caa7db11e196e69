#pragma once

#include <string_view>

#include "framework/window.hpp"

namespace pelto {

// A window of controls, usually run modally. Its 32 palette entries map onto the application's
// dialog entries of its scheme: gray 32-63, blue 64-95, cyan 96-127. Esc cancels, Enter presses
// the default button, and OK, Cancel, Yes and No end a modal run; all but Cancel first ask every
// control whether its contents are valid.
class Dialog : public Window {
  public:
    Dialog(const Rect& bounds, std::string_view title);

    Palette getPalette() const override;
    void handleEvent(Event& event) override;
    // Cancel and close always pass; anything else asks the controls in tab order, so the first
    // invalid one reports and takes the focus.
    bool valid(uint16_t command) override;
    // After a confirmed run the controls record their input history.
    uint16_t execute() override;
};

// Whether a key event calls the control with this "~" text: Alt+hot letter always, the plain
// letter only when plainLetter is set (the focused control left the key unused, or the control
// itself has the focus). Letters compare without case, the German umlauts included.
bool isHotKey(const Event& event, std::string_view text, bool plainLetter);
// Whether a plain hot letter may act on this control now.
bool plainHotKeyAllowed(const View& control);

}  // namespace pelto
