#pragma once

#include "platform/device/LocalTimeZone.h"

#include <cstdint>

namespace sp {

// The program's one wall clock. It reads the system clock unless a manual clock is chosen, which
// tests and headless runs advance by hand.
class Clock {
public:
    static std::int64_t NowUnixSeconds();
    static std::int64_t NowUnixMillis();

    // From now on the clock stands at unixSeconds and moves only through AdvanceManual.
    static void UseManual(std::int64_t unixSeconds);
    // Moves the manual clock; fractions add up, so thirty steps of 1/30 s make one second.
    // Negative amounts turn it back. Ignored while the system clock is in use.
    static void AdvanceManual(double seconds);
    static void UseSystem();
    static bool IsManual();
};

}  // namespace sp
