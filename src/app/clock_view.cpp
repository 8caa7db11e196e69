/*
 * Formats a clock reading as text, keeps it in the view and repaints only when the seconds value
 * differs enough from the last one shown.
 */
#include "app/clock_view.hpp"

#include <cstdio>
#include <cstdlib>

namespace pelto {

std::string clockText(const ClockTime& time) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", time.hour, time.minute, time.second);
    return text;
}

ClockView::ClockView(const Rect& bounds) : View(bounds) {}

void ClockView::draw() {
    DrawBuffer b;
    b.moveChar(0, ' ', getColor(2), size.x);
    b.moveStr(0, timeText, getColor(2));
    writeLine(0, 0, size.x, size.y, b);
}

void ClockView::update() {
    update(localClock());
}

void ClockView::update(const ClockTime& now) {
    // With refreshSeconds at 1, even second 0 passes at first: |0 - (-1)| = 1.
    if (std::abs(now.second - lastTime.second) < refreshSeconds) return;
    lastTime = now;
    timeText = clockText(now);
    drawView();
}

}  // namespace pelto
