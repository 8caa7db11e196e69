#pragma once

#include <string>

#include "framework/view.hpp"
#include "platform/system_info.hpp"

namespace pelto {

// "hh:mm:ss" with leading zeros.
std::string clockText(const ClockTime& time);

// The time at the right end of the status line, refreshed from the application's idle work.
class ClockView : public View {
  public:
    explicit ClockView(const Rect& bounds);

    void draw() override;
    // Reads the clock and redraws when a new second has begun.
    void update();
    void update(const ClockTime& now);

    uint8_t refreshSeconds = 1;
    ClockTime lastTime{-1, -1, -1};  // impossible, so the first update draws
    std::string timeText;
};

}  // namespace pelto
