#include "platform/loop/Time.h"

#include <algorithm>

namespace sp {

namespace {
struct TimeState {
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    std::uint64_t frameCount = 0;
    double timeSinceStart = 0;
    double unscaledTime = 0;
};

TimeState& State() {
    static TimeState state;
    return state;
}
}  // namespace

float Time::DeltaTime() { return State().deltaTime; }
float Time::UnscaledDeltaTime() { return State().unscaledDeltaTime; }
float Time::TimeScale() { return State().timeScale; }
void Time::SetTimeScale(float scale) { State().timeScale = std::max(0.0f, scale); }
std::uint64_t Time::FrameCount() { return State().frameCount; }
double Time::TimeSinceStart() { return State().timeSinceStart; }
double Time::UnscaledTime() { return State().unscaledTime; }

void Time::Reset() { State() = TimeState{}; }

void Time::BeginFrame(double unscaledSeconds) {
    TimeState& s = State();
    const double scaled = unscaledSeconds * s.timeScale;
    s.unscaledDeltaTime = static_cast<float>(unscaledSeconds);
    s.deltaTime = static_cast<float>(scaled);
    s.unscaledTime += unscaledSeconds;
    s.timeSinceStart += scaled;
    ++s.frameCount;
}

}  // namespace sp
