/*
 * Checks the texts of the clock and the free memory display, and how both appear in the running
 * program. The text functions are called directly; the fixture test passes values to update(),
 * flushes the terminal and reads the cells back.
 */
#include <gtest/gtest.h>

#include "app/app_fixture.hpp"
#include "app/clock_view.hpp"
#include "app/free_memory_view.hpp"
#include "app/options.hpp"

namespace pelto {

TEST(ClockText, TwoDigitsWithLeadingZeros) {
    const std::pair<ClockTime, const char*> cases[] = {
        {{9, 5, 3}, "09:05:03"}, {{0, 0, 0}, "00:00:00"}, {{23, 59, 59}, "23:59:59"}};
    for (auto [time, text] : cases) EXPECT_EQ(clockText(time), text);
}

// In a width of 10, " KB" leaves seven digits, so 9999999 KB is the last value to fit. One more,
// 10000000 KB, is divided by 1024 and cut to 9765 MB.
TEST(FreeMemoryText, KilobytesWhileTheyFitElseMegabytes) {
    const std::pair<uint64_t, const char*> cases[] = {
        {0, "      0 KB"},
        {63999, "     62 KB"},
        {9'999'999ull * 1024, "9999999 KB"},
        {10'000'000ull * 1024, "   9765 MB"},
        {64ull << 30, "  65536 MB"},
    };
    for (auto [bytes, text] : cases) EXPECT_EQ(freeMemoryText(bytes, 10), text) << bytes;
}

struct Gadgets : test::AppFixture {};

TEST_F(Gadgets, SitInTheCornersAndFollowTheirValues) {
    start();
    pelto::options().optPalette = test::identityPalette(137);
    EXPECT_EQ(app->clock->getBounds(), Rect(71, 24, 80, 25));
    EXPECT_EQ(app->freeMemory->getBounds(), Rect(69, 0, 79, 1));

    app->clock->update(ClockTime{9, 5, 3});
    app->freeMemory->update(64000);
    terminal.flush();
    EXPECT_EQ(terminal.text(71, 24, 9), "09:05:03 ");
    EXPECT_EQ(terminal.cell(71, 24).attr, 2);
    EXPECT_EQ(terminal.text(69, 0, 10), "     62 KB");
    EXPECT_EQ(terminal.cell(69, 0).attr, 2);

    // Below 64000 bytes it blinks.
    app->freeMemory->update(63999);
    terminal.flush();
    // Attribute 2 with the blink bit 0x80 added.
    EXPECT_EQ(terminal.cell(69, 0).attr, 0x82);

    // The same second draws nothing new; the next one does.
    app->clock->timeText = "stale";
    // The minute has changed, but the second is still 3, as in the update before, so the text is
    // left alone.
    app->clock->update(ClockTime{9, 6, 3});
    EXPECT_EQ(app->clock->timeText, "stale");
    app->clock->update(ClockTime{9, 6, 4});
    EXPECT_EQ(app->clock->timeText, "09:06:04");
}

}  // namespace pelto
