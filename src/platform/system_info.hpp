#pragma once

#include <cstdint>

namespace pelto {

struct ClockTime {
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// The local wall-clock time.
ClockTime localClock();
// Memory available to a new allocation in bytes (MemAvailable); 0 when it cannot be read.
uint64_t freeMemoryBytes();

}  // namespace pelto
