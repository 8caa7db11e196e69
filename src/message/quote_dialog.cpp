/*
 * Runs a modal dialog around one input line, filled from the caller's string and its foreign
 * characters. Both are copied back unless the dialog ends with cmdCancel; an empty string is
 * passed on like any other.
 */
#include "message/quote_dialog.hpp"

#include <memory>

#include "framework/application.hpp"
#include "framework/button.hpp"
#include "framework/dialog.hpp"
#include "framework/input_line.hpp"
#include "framework/label.hpp"
#include "message/quote.hpp"

namespace pelto {

bool askQuoteString(std::string& quote, std::vector<ForeignChar>& foreign, bool keepsForeign) {
    Application* app = Application::instance();
    if (app == nullptr) return false;
    Dialog dialog(Rect(0, 0, 40, 10), "Quote Zeichen");
    dialog.options |= ofCentered;
    // The dialog owns the input line, so this pointer is good only while dialog lives.
    auto* input = dialog.add(
        std::make_unique<InputLine>(Rect(20, 2, 32, 3), static_cast<int>(maxQuoteLength)));
    dialog.insert(std::make_unique<Label>(Rect(2, 2, 16, 3), "Quote-Zeichen", input));
    dialog.insert(std::make_unique<Button>(Rect(8, 6, 18, 8), "O~K~", cmdOK, bfDefault));
    dialog.insert(std::make_unique<Button>(Rect(22, 6, 32, 8), "Abbruch", cmdCancel, bfNormal));
    input->setKeepsForeign(keepsForeign);
    input->setText(quote, foreign);
    input->focus();
    if (app->executeDialog(&dialog) == cmdCancel) return false;
    quote = input->text();
    foreign = input->foreign();
    return true;
}

}  // namespace pelto
