/*
 * Converts between the line's text and a 16-bit number in the dialog record.
 */
#include "framework/number_input_line.hpp"

#include <charconv>
#include <cstring>
#include <string>

namespace pelto {

NumberInputLine::NumberInputLine(const Rect& bounds, int maxLen) : InputLine(bounds, maxLen) {}

void NumberInputLine::getData(void* record) {
    const std::string& digits = text();
    size_t start = digits.find_first_not_of(' ');
    uint16_t number = 0;
    if (start != std::string::npos) {
        auto [end, error] =
            std::from_chars(digits.data() + start, digits.data() + digits.size(), number);
        // The digits must reach the end of the text and fit 16 bits: "12a" and "70000" both give
        // 0.
        if (error != std::errc() || end != digits.data() + digits.size()) number = 0;
    }
    std::memcpy(record, &number, sizeof number);
}

// memcpy makes no demand on the record's alignment.
void NumberInputLine::setData(const void* record) {
    uint16_t number = 0;
    std::memcpy(&number, record, sizeof number);
    setText(std::to_string(number));
}

}  // namespace pelto
