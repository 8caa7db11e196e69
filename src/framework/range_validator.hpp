#pragma once

#include <cstdint>
#include <string>

#include "framework/validator.hpp"

namespace pelto {

// Lets only digits be typed, and on confirmation takes a number from minValue to maxValue.
class RangeValidator : public Validator {
  public:
    RangeValidator(int16_t minValue, int16_t maxValue);
    bool isValidInput(std::string& text, bool noAutoFill) override;
    bool isValid(const std::string& text) override;
    // "Nur Zahlen im Bereich von … bis … sind zugelassen" in an error box.
    void error() override;

    const int16_t minValue;
    const int16_t maxValue;
};

}  // namespace pelto
