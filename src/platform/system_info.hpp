#pragma once

#include <cstdint>
#include <ctime>

namespace pelto {

struct ClockTime {
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// The local wall-clock time.
ClockTime localClock();

struct LocalTime {
    int day = 0;
    int month = 0;  // 1 to 12
    int year = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
};
LocalTime localTimeOf(std::time_t time);

// This process's number, for names of files that only it writes.
int processId();
// Memory available to a new allocation in bytes (MemAvailable); 0 when it cannot be read.
uint64_t freeMemoryBytes();

}  // namespace pelto
