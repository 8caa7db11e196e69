#include "platform/system_info.hpp"

#include <gtest/gtest.h>

#include <ctime>

namespace pelto {
namespace {

TEST(SystemInfo, ReadsTheLocalClockAndAvailableMemory) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    ClockTime t = localClock();
    int seconds = (t.hour * 60 + t.minute) * 60 + t.second;
    int expected = (local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec;
    EXPECT_LE((seconds - expected + 86400) % 86400, 2);
    EXPECT_GT(freeMemoryBytes(), 1u << 20);
}

}  // namespace
}  // namespace pelto
