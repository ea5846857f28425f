/*
 * Checks the conversion between Unix seconds and local wall time in named zones, above all around
 * the two nights on which Berlin changes its clocks. Set picks the zone that the later calls use,
 * so a test names its zone first. The expected values are fixed moments, which keeps the results
 * independent of the clock and, except where the machine zone itself is tested, of the machine's
 * settings.
 */
#include "platform/device/LocalTimeZone.h"

#include "platform/log/Log.h"
#include "support/FreshRunTest.h"

#include <gtest/gtest.h>

namespace sp {
namespace {

class LocalTimeZoneTest : public FreshRunTest {};

// 2024-03-31 is the last Sunday of March: Berlin goes from 02:00 CET to 03:00 CEST (01:00 UTC).
constexpr std::int64_t BERLIN_SPRING_CHANGE = 1711846800;
// 2024-10-27: Berlin goes back from 03:00 CEST to 02:00 CET (01:00 UTC).
constexpr std::int64_t BERLIN_AUTUMN_CHANGE = 1729990800;

TEST_F(LocalTimeZoneTest, BerlinAcrossTheSpringChange) {
    LocalTimeZone::Set("Europe/Berlin");
    EXPECT_EQ(LocalTimeZone::Name(), "Europe/Berlin");
    EXPECT_EQ(LocalTimeZone::UtcOffsetSeconds(BERLIN_SPRING_CHANGE - 1), 3600);
    EXPECT_EQ(LocalTimeZone::UtcOffsetSeconds(BERLIN_SPRING_CHANGE), 7200);
    // The last field is the weekday with Sunday as 0. One second after 01:59:59 the clock reads
    // 03:00:00, as the offset grows from 3600 to 7200.
    EXPECT_EQ(LocalTimeZone::ToLocal(BERLIN_SPRING_CHANGE - 1), (LocalDateTime{2024, 3, 31, 1, 59, 59, 0}));
    EXPECT_EQ(LocalTimeZone::ToLocal(BERLIN_SPRING_CHANGE), (LocalDateTime{2024, 3, 31, 3, 0, 0, 0}));
}

TEST_F(LocalTimeZoneTest, BerlinWallTimesToMoments) {
    LocalTimeZone::Set("Europe/Berlin");
    struct Case {
        const char* what;
        LocalDateTime local;
        std::int64_t unix;
    };
    // The skipped 02:30 is read with the winter offset: 02:30 minus one hour is 01:30 UTC, 1800 s
    // after the change and the same moment as 03:30 summer time. The doubled 02:30 is read with
    // the summer offset: 00:30 UTC, 1800 s before the autumn change. The weekday given is not
    // used, since 1 January 2024 was a Monday and the last case passes 0.
    const Case cases[] = {
        {"winter", {2024, 3, 31, 1, 30, 0, 0}, BERLIN_SPRING_CHANGE - 1800},
        {"summer", {2024, 3, 31, 3, 30, 0, 0}, BERLIN_SPRING_CHANGE + 1800},
        {"skipped half hour lands an hour later", {2024, 3, 31, 2, 30, 0, 0}, BERLIN_SPRING_CHANGE + 1800},
        {"doubled half hour gives the first", {2024, 10, 27, 2, 30, 0, 0}, BERLIN_AUTUMN_CHANGE - 1800},
        {"after the doubled hour", {2024, 10, 27, 3, 0, 0, 0}, BERLIN_AUTUMN_CHANGE + 3600},
        {"day 0 is the last of the month before", {2024, 4, 0, 3, 30, 0, 0}, BERLIN_SPRING_CHANGE + 1800},
        {"month 13 is January next year", {2023, 13, 1, 0, 0, 0, 0}, 1704063600},
    };
    for (const Case& c : cases) EXPECT_EQ(LocalTimeZone::ToUnix(c.local), c.unix) << c.what;
}

TEST_F(LocalTimeZoneTest, ShanghaiHasOneOffsetAllYear) {
    LocalTimeZone::Set("Asia/Shanghai");
    EXPECT_EQ(LocalTimeZone::UtcOffsetSeconds(BERLIN_SPRING_CHANGE), 8 * 3600);
    EXPECT_EQ(LocalTimeZone::UtcOffsetSeconds(BERLIN_AUTUMN_CHANGE), 8 * 3600);
    // 2024-01-01 00:00 local is 2023-12-31 16:00 UTC, a Monday.
    const LocalDateTime newYear{2024, 1, 1, 0, 0, 0, 1};
    EXPECT_EQ(LocalTimeZone::ToUnix(newYear), 1704038400);
    EXPECT_EQ(LocalTimeZone::ToLocal(1704038400), newYear);
    // One second before local midnight is still 31 December, although both moments fall on that
    // same day in UTC.
    EXPECT_EQ(LocalTimeZone::ToLocal(1704038399).day, 31);
}

TEST_F(LocalTimeZoneTest, EveryHourOfADstYearRoundTripsButTheRepeatedOne) {
    LocalTimeZone::Set("Europe/Berlin");
    // The loop covers 2024 in UTC, a leap year of 366 x 24 = 8784 hours. At the autumn change
    // ToLocal gives 02:00 for the second time, and ToUnix answers with the first 02:00, 3600 s
    // earlier.
    for (std::int64_t t = 1704067200; t < 1735689600; t += 3600) {
        // The second pass through 02:00 on the autumn night reads back as the first.
        const std::int64_t expected = t == BERLIN_AUTUMN_CHANGE ? t - 3600 : t;
        ASSERT_EQ(LocalTimeZone::ToUnix(LocalTimeZone::ToLocal(t)), expected) << t;
    }
}

TEST_F(LocalTimeZoneTest, UnknownZoneIsLoggedAndActsAsUtc) {
    // The capture has to exist before Set, which is the call that logs the warning.
    LogCapture log;
    LocalTimeZone::Set("Mars/Olympus");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Unknown time zone Mars/Olympus"));
    EXPECT_EQ(LocalTimeZone::UtcOffsetSeconds(BERLIN_SPRING_CHANGE), 0);
}

TEST_F(LocalTimeZoneTest, EmptyNameGoesBackToTheMachineZone) {
    // Offset and name are read before a zone is set, as there is no fixed value to compare the
    // machine zone with.
    const int machineOffset = LocalTimeZone::UtcOffsetSeconds(BERLIN_SPRING_CHANGE);
    const std::string machineName = LocalTimeZone::Name();
    LocalTimeZone::Set("Asia/Shanghai");
    LocalTimeZone::Set("");
    EXPECT_EQ(LocalTimeZone::UtcOffsetSeconds(BERLIN_SPRING_CHANGE), machineOffset);
    EXPECT_EQ(LocalTimeZone::Name(), machineName);
    EXPECT_FALSE(machineName.empty());
}

}  // namespace
}  // namespace sp
