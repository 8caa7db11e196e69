/*
 * Checks typed decimal text in two stages: a per-edit filter on characters, then a parse of the
 * whole text against both bounds, with a message naming those bounds on refusal.
 */
#include "framework/range_validator.hpp"

#include <algorithm>
#include <charconv>

#include "framework/message_box_layout.hpp"

namespace pelto {

namespace {
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
}  // namespace

RangeValidator::RangeValidator(int16_t min, int16_t max) : minValue(min), maxValue(max) {}

bool RangeValidator::isValidInput(std::string& text, bool) {
    // An empty text passes, so the field can be cleared while typing; isValid refuses it later.
    return std::all_of(text.begin(), text.end(), isDigit);
}

bool RangeValidator::isValid(const std::string& text) {
    long number = 0;
    // Overflow shows up in error, and trailing characters leave end short of the text's end.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return !text.empty() && error == std::errc() && end == text.data() + text.size() &&
           number >= minValue && number <= maxValue;
}

void RangeValidator::error() {
    showValidatorMessage(formatMessage("\x03Nur Zahlen im Bereich von %d bis %d sind zugelassen",
                                       {long{minValue}, long{maxValue}}),
                         mfError | mfOKButton);
}

}  // namespace pelto
