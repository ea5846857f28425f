/*
 * Checks the Clock's manual mode, in which time moves only through AdvanceManual, and the return
 * to system time. The mode and time are shared static state, so each test sets the clock it needs
 * first. Readings in seconds and milliseconds must agree, also for fractions, steps backwards and
 * values beyond the range.
 */
#include "platform/device/Clock.h"

#include "support/FreshRunTest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <limits>

namespace sp {
namespace {

class ClockTest : public FreshRunTest {};

// Noon in UTC, as seconds since 1970.
constexpr std::int64_t NOON_2024_03_01 = 1709294400;

TEST_F(ClockTest, ManualClockStandsStillUntilAdvanced) {
    Clock::UseManual(NOON_2024_03_01);
    EXPECT_TRUE(Clock::IsManual());
    EXPECT_EQ(Clock::NowUnixSeconds(), NOON_2024_03_01);
    EXPECT_EQ(Clock::NowUnixMillis(), NOON_2024_03_01 * 1000);
    Clock::AdvanceManual(90.25);
    EXPECT_EQ(Clock::NowUnixSeconds(), NOON_2024_03_01 + 90);
    EXPECT_EQ(Clock::NowUnixMillis(), (NOON_2024_03_01 + 90) * 1000 + 250);
}

TEST_F(ClockTest, FrameStepsAddUpToWholeSeconds) {
    Clock::UseManual(NOON_2024_03_01);
    // 1/30 has no exact binary form, yet thirty steps must make one full second. Cutting each step
    // to whole milliseconds would give 30 * 33 = 990 and fail.
    for (int i = 0; i < 29; ++i) Clock::AdvanceManual(1.0 / 30.0);
    EXPECT_EQ(Clock::NowUnixSeconds(), NOON_2024_03_01);
    Clock::AdvanceManual(1.0 / 30.0);
    EXPECT_EQ(Clock::NowUnixSeconds(), NOON_2024_03_01 + 1);
    EXPECT_EQ(Clock::NowUnixMillis(), (NOON_2024_03_01 + 1) * 1000);
}

TEST_F(ClockTest, ManualClockCanBeTurnedBack) {
    Clock::UseManual(NOON_2024_03_01);
    Clock::AdvanceManual(-0.5);
    // Half a second before noon is 11:59:59.5, and seconds round down, so the reading is a whole
    // second less.
    EXPECT_EQ(Clock::NowUnixSeconds(), NOON_2024_03_01 - 1);
    EXPECT_EQ(Clock::NowUnixMillis(), NOON_2024_03_01 * 1000 - 500);
}

TEST_F(ClockTest, ManualClockStaysWithinTheTimesItCanHold) {
    Clock::UseManual(std::numeric_limits<std::int64_t>::max());
    // The limit lies well below the int64 maximum, so that the same time in milliseconds still
    // fits.
    EXPECT_EQ(Clock::NowUnixSeconds(), Clock::MAX_UNIX_SECONDS);
    EXPECT_EQ(Clock::NowUnixMillis(), Clock::MAX_UNIX_SECONDS * 1000);
    // Far more than an int64 can hold, so the step must be limited before it is converted.
    Clock::AdvanceManual(1e300);
    EXPECT_EQ(Clock::NowUnixSeconds(), Clock::MAX_UNIX_SECONDS);
    Clock::AdvanceManual(-1e300);
    EXPECT_EQ(Clock::NowUnixSeconds(), Clock::MIN_UNIX_SECONDS);
    EXPECT_EQ(Clock::NowUnixMillis(), Clock::MIN_UNIX_SECONDS * 1000);
    Clock::UseManual(std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(Clock::NowUnixSeconds(), Clock::MIN_UNIX_SECONDS);
}

TEST_F(ClockTest, SystemClockIsBackAfterUseSystem) {
    Clock::UseManual(0);
    Clock::UseSystem();
    // Must have no effect now: 1000 seconds would far exceed the tolerance of 2 below, which only
    // allows for the time between the two readings.
    Clock::AdvanceManual(1000);
    const auto system = std::chrono::duration_cast<std::chrono::seconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    EXPECT_FALSE(Clock::IsManual());
    EXPECT_NEAR(static_cast<double>(Clock::NowUnixSeconds()), static_cast<double>(system), 2.0);
}

}  // namespace
}  // namespace sp
