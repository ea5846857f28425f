/*
 * Advances one shared clock state, whose scaled and unscaled times come from the same step.
 */
#include "platform/loop/Time.h"

#include <algorithm>

namespace sp {

void Time::SetTimeScale(float scale) { state_.timeScale = std::max(0.0f, scale); }

void Time::Reset() { state_ = State{}; }

void Time::BeginFrame(double unscaledSeconds) {
    State& s = state_;
    // The totals add this double, not the float delta, so float rounding does not pile up.
    const double scaled = unscaledSeconds * s.timeScale;
    s.unscaledDeltaTime = static_cast<float>(unscaledSeconds);
    s.deltaTime = static_cast<float>(scaled);
    s.unscaledTime += unscaledSeconds;
    s.timeSinceStart += scaled;
    ++s.frameCount;
}

}  // namespace sp
