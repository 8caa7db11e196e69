#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace pelto {

// Checks what an input line holds: each edit at once, the whole text when the dialog is
// confirmed. The base accepts everything.
class Validator {
  public:
    virtual ~Validator() = default;

    // Called after every edit with the new text; false rejects the edit (the line keeps its old
    // text). May complete the text in place unless noAutoFill is set (deleting keys set it).
    virtual bool isValidInput(std::string& text, bool noAutoFill);
    // The check on confirmation.
    virtual bool isValid(const std::string& text);
    // Tells the user why the text was refused; silent in the base.
    virtual void error();
    // isValid, reporting through error() when it fails.
    bool validate(const std::string& text);
};

// How validators show their messages: the application installs a function that runs a message
// box with the text and the message box flags. Until then messages go nowhere.
using ValidatorMessageHook = std::function<void(std::string_view text, uint16_t flags)>;
void setValidatorMessageHook(ValidatorMessageHook hook);
void showValidatorMessage(std::string_view text, uint16_t flags);

}  // namespace pelto
