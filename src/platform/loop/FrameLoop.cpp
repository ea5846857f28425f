#include "platform/loop/FrameLoop.h"

#include "platform/loop/Time.h"

#include <algorithm>
#include <cmath>

namespace sp {

namespace {
// Real time arrives as sums of float-ish frame durations; a hair short of a step still counts.
constexpr double STEP_TOLERANCE = 1e-9;
}  // namespace

void FrameLoop::Step(const std::function<void()>& frame) {
    Time::BeginFrame(STEP_SECONDS);
    if (frame) frame();
}

int FrameLoop::Advance(double realSeconds, const std::function<void()>& frame) {
    if (realSeconds > 0) accumulator_ += realSeconds;
    int steps = 0;
    while (accumulator_ + STEP_TOLERANCE >= STEP_SECONDS && steps < MAX_STEPS_PER_ADVANCE) {
        accumulator_ = std::max(0.0, accumulator_ - STEP_SECONDS);
        Step(frame);
        ++steps;
    }
    // Catch-up is bounded: whole steps still owed are dropped, the partial step is kept.
    if (accumulator_ + STEP_TOLERANCE >= STEP_SECONDS) accumulator_ = std::fmod(accumulator_, STEP_SECONDS);
    return steps;
}

}  // namespace sp
