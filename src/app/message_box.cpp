/*
 * Builds a box from a text and flags, runs it modally and returns the chosen command. Both public
 * functions fill in the parameters first and then share runBox, which owns the box and frees it
 * once it is answered.
 */
#include "app/message_box.hpp"

#include "framework/application.hpp"
#include "framework/validator.hpp"

namespace pelto {

namespace {

uint16_t runBox(std::unique_ptr<Dialog> box, uint16_t flags) {
    Application* app = Application::instance();
    if (app == nullptr) return cmdCancel;
    // Here the application itself runs the box, so its bounds count from the corner of the screen.
    if (flags & mfOnScreen) return app->execView(box.get());
    return app->executeDialog(box.get());
}

}  // namespace

uint16_t messageBox(std::string_view text, const std::vector<FormatParam>& params, uint16_t flags) {
    return runBox(makeMessageBox(formatMessage(text, params), flags), flags);
}

uint16_t messageBoxInRect(const Rect& bounds, std::string_view text,
                          const std::vector<FormatParam>& params, uint16_t flags) {
    return runBox(makeMessageBoxRect(bounds, formatMessage(text, params), flags), flags);
}

void installValidatorMessages() {
    // The answer is dropped, so a validator cannot ask a question this way.
    setValidatorMessageHook(
        [](std::string_view text, uint16_t flags) { messageBox(text, {}, flags); });
}

}  // namespace pelto
