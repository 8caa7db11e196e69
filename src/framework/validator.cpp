/*
 * Supplies the accept-all base of the validators and one shared hook through which their messages
 * reach the screen.
 */
#include "framework/validator.hpp"

#include <utility>

namespace pelto {

namespace {
ValidatorMessageHook& messageHook() {
    static ValidatorMessageHook hook;
    return hook;
}
}  // namespace

bool Validator::isValidInput(std::string&, bool) {
    return true;
}

bool Validator::isValid(const std::string&) {
    return true;
}

void Validator::error() {}

bool Validator::validate(const std::string& text) {
    // error runs only after a refusal, so an accepted text shows no message.
    if (isValid(text)) return true;
    error();
    return false;
}

void setValidatorMessageHook(ValidatorMessageHook hook) {
    messageHook() = std::move(hook);
}

void showValidatorMessage(std::string_view text, uint16_t flags) {
    // An empty std::function would throw when called.
    if (messageHook()) messageHook()(text, flags);
}

}  // namespace pelto
