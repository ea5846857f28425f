#pragma once

#include <cstdint>
#include <string>

namespace sp {

// A wall-clock reading in the local time zone.
struct LocalDateTime {
    int year = 1970;
    int month = 1;  // 1 to 12
    int day = 1;    // 1 to 31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int dayOfWeek = 4;  // 0 = Sunday to 6 = Saturday; ignored by ToUnix

    friend bool operator==(const LocalDateTime&, const LocalDateTime&) = default;
};

// The time zone in which day rules compare calendar dates. It is the machine's unless set, so a
// test or a headless run can pin one.
class LocalTimeZone {
public:
    // An IANA name such as "Europe/Berlin"; empty goes back to the machine's zone. An unknown name
    // is logged and behaves as UTC.
    static void Set(const std::string& ianaName);
    // The zone in use; for the machine's zone its IANA name when the system tells it.
    static std::string Name();

    static LocalDateTime ToLocal(std::int64_t unixSeconds);
    // The moment a local wall time names. Fields out of range carry over (month 13 is January of
    // the next year, day 0 the last day of the month before). A wall time skipped by a clock change
    // is read with the offset in force before it, so it lands as far after the change as it lay
    // after the skipped hour's start (02:30 on a spring-forward night is 03:30 summer time). A wall
    // time that occurs twice gives the earlier moment.
    static std::int64_t ToUnix(const LocalDateTime& local);
    // Seconds the local time is ahead of UTC at that moment (Berlin in summer: 7200).
    static int UtcOffsetSeconds(std::int64_t unixSeconds);
};

}  // namespace sp
