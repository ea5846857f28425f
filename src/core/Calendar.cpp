/*
 * Converts between calendar dates, day numbers and Unix seconds, and reads and writes ISO text.
 * The day number is the common form: differences between dates and the check of a parsed date both
 * go through it. Only LocalDayOf, DaysBetween and LocalMidnight depend on the player's zone,
 * through LocalTimeZone.
 */
#include "core/Calendar.h"

#include <fmt/format.h>

#include <charconv>

namespace sp::Calendar {

std::int64_t DayNumber(int year, int month, int day) {
    // Days from civil (H. Hinnant's algorithm), exact for every Gregorian date.
    const std::int64_t y = static_cast<std::int64_t>(year) - (month <= 2 ? 1 : 0);
    // Division truncates toward zero, so negative years are shifted first to round down: y = -1
    // gives era -1 and yoe 399.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    // Months count from March = 0, which puts the leap day at the end of the counted year.
    const std::int64_t mp = (month + 9) % 12;
    const std::int64_t doy = (153 * mp + 2) / 5 + day - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1970-01-01, era is 4, yoe 369 and doy 306, so doe is 135080 and the result 0.
    return era * 146097 + doe - 719468;
}

std::int64_t DayNumber(const LocalDateTime& local) { return DayNumber(local.year, local.month, local.day); }

Date FromDayNumber(std::int64_t dayNumber) {
    const std::int64_t z = dayNumber + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    // Takes out the leap days before dividing. The last term matters on an era's final day: doe
    // 146096 gives 145999 / 365 = 399, where 146000 would give 400.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const int year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
    return {year, month, day};
}

std::int64_t LocalDayOf(std::int64_t unixSeconds) { return DayNumber(LocalTimeZone::ToLocal(unixSeconds)); }

// Two minutes across local midnight count as 1; a `toUnix` on an earlier date gives a negative
// count.
int DaysBetween(std::int64_t fromUnix, std::int64_t toUnix) {
    return static_cast<int>(LocalDayOf(toUnix) - LocalDayOf(fromUnix));
}

std::int64_t LocalMidnight(std::int64_t dayNumber) {
    const Date date = FromDayNumber(dayNumber);
    LocalDateTime local{};
    local.year = date.year;
    local.month = date.month;
    local.day = date.day;
    return LocalTimeZone::ToUnix(local);
}

std::string FormatIso(const LocalDateTime& local) {
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", local.year, local.month, local.day, local.hour,
                       local.minute, local.second);
}

namespace {
// Digits are checked first because from_chars would accept a minus sign or stop early at a letter.
bool ReadField(std::string_view text, std::size_t at, std::size_t width, int& out) {
    if (at + width > text.size()) return false;
    for (std::size_t i = at; i < at + width; ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    std::from_chars(text.data() + at, text.data() + at + width, out);
    return true;
}
}  // namespace

std::optional<LocalDateTime> ParseIso(std::string_view text) {
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
        text[16] != ':')
        return std::nullopt;
    LocalDateTime local{};
    if (!ReadField(text, 0, 4, local.year) || !ReadField(text, 5, 2, local.month) ||
        !ReadField(text, 8, 2, local.day) || !ReadField(text, 11, 2, local.hour) ||
        !ReadField(text, 14, 2, local.minute) || !ReadField(text, 17, 2, local.second))
        return std::nullopt;
    // The day's upper limit depends on the month and is left to the round trip: 2026-02-30 comes
    // back as 2 March.
    if (local.year < 1 || local.month < 1 || local.month > 12 || local.day < 1 || local.hour > 23 ||
        local.minute > 59 || local.second > 59)
        return std::nullopt;
    // A day past the month's end does not survive the round trip through the day number.
    const Date check = FromDayNumber(DayNumber(local));
    if (check.month != local.month || check.day != local.day) return std::nullopt;
    return local;
}

LocalDateTime Earliest() {
    LocalDateTime local{};
    local.year = 1;
    local.month = 1;
    local.day = 1;
    return local;
}

}  // namespace sp::Calendar
