#pragma once

#include "platform/device/LocalTimeZone.h"

#include <cstdint>

namespace sp {

// The program's one wall clock. It reads the system clock unless a manual clock is chosen, which
// tests and headless runs advance by hand.
class Clock {
public:
    // The moments a clock reading can name: 0001-01-01 00:00:00 to 9999-12-31 23:59:59 UTC, the
    // years a calendar date is written with. A manual clock stays within them.
    static constexpr std::int64_t MIN_UNIX_SECONDS = -62135596800;
    static constexpr std::int64_t MAX_UNIX_SECONDS = 253402300799;
    static constexpr bool InRange(std::int64_t unixSeconds) {
        return unixSeconds >= MIN_UNIX_SECONDS && unixSeconds <= MAX_UNIX_SECONDS;
    }

    static std::int64_t NowUnixSeconds();
    static std::int64_t NowUnixMillis();

    // From now on the clock stands at unixSeconds (held within the range above) and moves only
    // through AdvanceManual.
    static void UseManual(std::int64_t unixSeconds);
    // Moves the manual clock; fractions add up, so thirty steps of 1/30 s make one second.
    // Negative amounts turn it back; it stops at the ends of the range. Ignored while the system
    // clock is in use.
    static void AdvanceManual(double seconds);
    static void UseSystem();
    static bool IsManual();
};

}  // namespace sp
