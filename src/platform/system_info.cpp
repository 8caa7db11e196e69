/*
 * Reads the local time, the process number and the available memory from the system, and turns
 * failures into zeros instead of reporting them.
 */
#include "platform/system_info.hpp"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ctime>

namespace pelto {

LocalTime localTimeOf(std::time_t time) {
    std::tm local{};
    if (localtime_r(&time, &local) == nullptr) return {};
    // tm counts months from 0 and years from 1900: 4 and 124 become May 2024.
    return {local.tm_mday, local.tm_mon + 1, local.tm_year + 1900,
            local.tm_hour, local.tm_min,     local.tm_sec};
}

ClockTime localClock() {
    // All three fields come from one reading, so they cannot straddle a change of minute.
    const LocalTime now = localTimeOf(std::time(nullptr));
    return {now.hour, now.minute, now.second};
}

int processId() {
    return static_cast<int>(getpid());
}

uint64_t freeMemoryBytes() {
    if (std::FILE* f = std::fopen("/proc/meminfo", "r")) {
        char line[256];
        unsigned long long kb = 0;
        bool found = false;
        // Lines with another label give 0 conversions and are passed over.
        while (!found && std::fgets(line, sizeof line, f))
            found = std::sscanf(line, "MemAvailable: %llu kB", &kb) == 1;
        std::fclose(f);
        if (found) return static_cast<uint64_t>(kb) * 1024;
    }
    // Kernels before 3.14 have no MemAvailable: free pages are the nearest figure.
    long pages = sysconf(_SC_AVPHYS_PAGES);
    long pageSize = sysconf(_SC_PAGESIZE);
    return pages > 0 && pageSize > 0
               ? static_cast<uint64_t>(pages) * static_cast<uint64_t>(pageSize)
               : 0;
}

}  // namespace pelto
