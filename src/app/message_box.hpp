#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "framework/message_box_layout.hpp"

namespace pelto {

// The German message box: the text (with "%s"/"%d" directives filled from params) in a box of
// the kind and buttons of flags, run modally. Returns the pressed button's command, cmdCancel
// for Esc (also without an "Abbruch" button) or when there is no application.
uint16_t messageBox(std::string_view text, const std::vector<FormatParam>& params, uint16_t flags);
// The same box in bounds of the caller's choosing, in desktop coordinates (screen coordinates
// with mfOnScreen).
uint16_t messageBoxInRect(const Rect& bounds, std::string_view text,
                          const std::vector<FormatParam>& params, uint16_t flags);

// Lets the framework's validators report through messageBox.
void installValidatorMessages();

}  // namespace pelto
