/*
 * Gives the time from the system clock or from a manual clock held in one shared state. The manual
 * time is split into whole seconds and a fraction, so small steps add up without losing precision
 * against a large second count.
 */
#include "platform/device/Clock.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace sp {

namespace {
// Sums of frame steps land a hair short of a whole second.
constexpr double SECOND_TOLERANCE = 1e-9;

struct ManualClock {
    bool active = false;
    std::int64_t seconds = 0;
    double fraction = 0;  // in [0, 1)
};

ManualClock& Manual() {
    static ManualClock clock;
    return clock;
}
}  // namespace

std::int64_t Clock::NowUnixSeconds() {
    const ManualClock& m = Manual();
    if (m.active) return m.seconds;
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

std::int64_t Clock::NowUnixMillis() {
    const ManualClock& m = Manual();
    // The small addition keeps a product just below a whole millisecond from being floored to the
    // one before.
    if (m.active) return m.seconds * 1000 + static_cast<std::int64_t>(std::floor(m.fraction * 1000 + 1e-6));
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

void Clock::UseManual(std::int64_t unixSeconds) {
    // Replacing the whole state also clears a fraction left from earlier steps.
    Manual() = ManualClock{true, std::clamp(unixSeconds, MIN_UNIX_SECONDS, MAX_UNIX_SECONDS), 0};
}

void Clock::AdvanceManual(double seconds) {
    ManualClock& m = Manual();
    if (!m.active || !std::isfinite(seconds)) return;
    m.fraction += seconds;
    // Flooring also handles steps back: fraction 0.25 moved by -0.5 is -0.25, so whole is -1 and
    // the fraction becomes 0.75. When the tolerance rounds a sum up to a full second, the
    // remainder is slightly negative, and the max below makes it 0.
    const double whole = std::floor(m.fraction + SECOND_TOLERANCE);
    m.fraction = std::max(0.0, m.fraction - whole);
    // Worked out in double and clamped before the conversion, so no step can overflow.
    const double target = static_cast<double>(m.seconds) + whole;
    if (target <= static_cast<double>(MIN_UNIX_SECONDS)) {
        m.seconds = MIN_UNIX_SECONDS;
        m.fraction = 0;
    } else if (target >= static_cast<double>(MAX_UNIX_SECONDS)) {
        m.seconds = MAX_UNIX_SECONDS;
        m.fraction = 0;
    } else {
        m.seconds += static_cast<std::int64_t>(whole);
    }
}

void Clock::UseSystem() { Manual() = ManualClock{}; }

bool Clock::IsManual() { return Manual().active; }

}  // namespace sp
