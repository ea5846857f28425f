/*
 * Checks the conversion between dates and day numbers counted from 1 January 1970, and the strict
 * reading of ISO text.
 */
#include "core/Calendar.h"

#include <gtest/gtest.h>

namespace sp {
namespace {

TEST(CalendarTest, DayNumbersRoundTripOverCenturiesAndLeapDays) {
    // Includes the day before the epoch, 59 (1 March 1970) and 11016 (29 February 2000).
    for (std::int64_t n : {-719162LL, -1LL, 0LL, 59LL, 11016LL, 20512LL, 2932896LL}) {
        const Calendar::Date d = Calendar::FromDayNumber(n);
        EXPECT_EQ(Calendar::DayNumber(d.year, d.month, d.day), n);
    }
    EXPECT_EQ(Calendar::DayNumber(1970, 1, 1), 0);
    // 2000 divides by 400 and has a 29 February; 1900 divides only by 100 and has none.
    EXPECT_EQ(Calendar::DayNumber(2000, 3, 1) - Calendar::DayNumber(2000, 2, 28), 2);
    EXPECT_EQ(Calendar::DayNumber(1900, 3, 1) - Calendar::DayNumber(1900, 2, 28), 1);
    EXPECT_EQ(Calendar::DayNumber(1, 1, 1), -719162);
}

TEST(CalendarTest, IsoTextIsReadBackExactlyAndAnythingElseIsRefused) {
    LocalDateTime t;
    t.year = 2026;
    t.month = 3;
    t.day = 29;
    t.hour = 2;
    t.minute = 30;
    t.second = 5;
    const auto back = Calendar::ParseIso(Calendar::FormatIso(t));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(Calendar::FormatIso(*back), "2026-03-29T02:30:05");

    // Shape alone is not enough: 30 February, month 13 and hour 24 are refused too.
    for (const char* bad : {"", "2026-03-29", "2026-03-29 02:30:05", "2026-02-30T00:00:00", "2026-13-01T00:00:00",
                            "2026-03-29T24:00:00", "29/03/2026 02:30", "2026-03-29T02:30:05Z", "abcd-ef-ghTij:kl:mn"})
        EXPECT_FALSE(Calendar::ParseIso(bad).has_value()) << bad;
}

}  // namespace
}  // namespace sp
