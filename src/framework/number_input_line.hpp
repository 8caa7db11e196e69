#pragma once

#include "framework/input_line.hpp"

namespace pelto {

// An input line whose dialog data is a 16-bit number: shown as decimal digits, read back with
// leading spaces skipped; a text that is no number reads as 0.
class NumberInputLine : public InputLine {
  public:
    NumberInputLine(const Rect& bounds, int maxLen);
    size_t dataSize() const override { return sizeof(uint16_t); }
    void getData(void* record) override;
    void setData(const void* record) override;
};

}  // namespace pelto
