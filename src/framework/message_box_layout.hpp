#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "framework/dialog.hpp"

namespace pelto {

// Message box flags: the kind in the two lowest bits (it picks the title), placement, buttons.
constexpr uint16_t mfWarning = 0x0000;
constexpr uint16_t mfError = 0x0001;
constexpr uint16_t mfInformation = 0x0002;
constexpr uint16_t mfConfirmation = 0x0003;
constexpr uint16_t mfOnScreen = 0x0080;  // centred on the whole screen, run there
constexpr uint16_t mfYesButton = 0x0100;
constexpr uint16_t mfNoButton = 0x0200;
constexpr uint16_t mfOKButton = 0x0400;
constexpr uint16_t mfCancelButton = 0x0800;
constexpr uint16_t mfRetryButton = 0x1000;  // answers cmdYes

// Builds (does not run) a message box of 40 by 9 cells centred on the desktop, or on the whole
// screen with mfOnScreen (then it belongs on the application rather than the desktop). The
// text, already formatted, is static text in (3, 2, width-2, height-3); the buttons of the flags
// come in the order Ja, Nein, OK, Abbruch, Wiederholen, 10 by 2 cells with 2 columns between,
// centred on row height-3. None is the default: the first has the focus and Enter presses the
// focused one.
std::unique_ptr<Dialog> makeMessageBox(std::string_view text, uint16_t flags);
// The same box in bounds given by the caller.
std::unique_ptr<Dialog> makeMessageBoxRect(const Rect& bounds, std::string_view text,
                                           uint16_t flags);

// A parameter for formatMessage: a string or a number.
using FormatParam = std::variant<std::string, long>;

// Fills the directives of fmt from params in turn: %s (string), %d (number), each with an
// optional "-" (left aligned) and width, as in "%-12s"; "%%" is a percent sign. A missing
// parameter counts as empty or 0; a string given for %d is shown as it is.
std::string formatMessage(std::string_view fmt, const std::vector<FormatParam>& params);

}  // namespace pelto
