#include "platform/system_info.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace pelto {
namespace {

// Sets TZ for the test's duration.
class TimeZone {
  public:
    explicit TimeZone(const char* zone) {
        if (const char* old = std::getenv("TZ")) saved_ = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~TimeZone() {
        if (saved_)
            setenv("TZ", saved_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

  private:
    std::optional<std::string> saved_;
};

// The clock is the local time: in a zone five and a half hours east of UTC it runs that much
// ahead of the seconds since the epoch.
TEST(SystemInfo, TheClockShowsTheLocalTimeOfTheZone) {
    TimeZone india("<+0530>-05:30");
    const long utc = static_cast<long>(std::time(nullptr) % 86400);
    ClockTime t = localClock();
    const long shown = (t.hour * 60L + t.minute) * 60 + t.second;
    const long expected = (utc + 5 * 3600 + 30 * 60) % 86400;
    EXPECT_LE((shown - expected + 86400) % 86400, 2) << t.hour << ":" << t.minute;
}

TEST(SystemInfo, AvailableMemoryIsReported) {
    EXPECT_GT(freeMemoryBytes(), 1u << 20);
}

}  // namespace
}  // namespace pelto
