#pragma once

#include "platform/device/Clock.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sp {

// Local calendar arithmetic. Day rules of the game compare calendar dates of the player's zone,
// never elapsed seconds, so a day with a daylight-saving change counts as one day like any other.
namespace Calendar {

struct Date {
    int year = 1970;
    int month = 1;
    int day = 1;
};

// Days from 1970-01-01 to the date (negative before it), proleptic Gregorian.
std::int64_t DayNumber(int year, int month, int day);
std::int64_t DayNumber(const LocalDateTime& local);
Date FromDayNumber(std::int64_t dayNumber);

// The local calendar date of a moment, as a day number.
std::int64_t LocalDayOf(std::int64_t unixSeconds);
// Calendar days from the local date of `fromUnix` to the local date of `toUnix`.
int DaysBetween(std::int64_t fromUnix, std::int64_t toUnix);
// The moment of local midnight at the start of a calendar day.
std::int64_t LocalMidnight(std::int64_t dayNumber);

// "2026-03-29T01:30:00": ISO 8601 local date-time without an offset.
std::string FormatIso(const LocalDateTime& local);
// Strict read of the form written by FormatIso; nothing for any other text or an invalid date.
std::optional<LocalDateTime> ParseIso(std::string_view text);
// The earliest date-time the game works with (0001-01-01T00:00:00).
LocalDateTime Earliest();

}  // namespace Calendar

}  // namespace sp
