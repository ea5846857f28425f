#pragma once

#include <cstdint>

namespace sp {

namespace detail {
struct TimeState {
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    std::uint64_t frameCount = 0;
    double timeSinceStart = 0;
    double unscaledTime = 0;
};
}  // namespace detail

// Game time as the frame loop advances it. Scaled values follow the time scale (0 pauses the game,
// 2 doubles its speed); unscaled values follow real frames only.
class Time {
public:
    // Seconds of game time the current frame covers (step x time scale). Inline: every updater of
    // every frame asks it.
    static float DeltaTime() { return state_.deltaTime; }
    // Seconds of real time the current frame covers.
    static float UnscaledDeltaTime() { return state_.unscaledDeltaTime; }
    static float TimeScale() { return state_.timeScale; }
    // Negative scales are clamped to 0.
    static void SetTimeScale(float scale);
    // Frames stepped so far; the first frame is 1.
    static std::uint64_t FrameCount() { return state_.frameCount; }
    // Game time since the start, the sum of every DeltaTime.
    static double TimeSinceStart() { return state_.timeSinceStart; }
    // Real time since the start, the sum of every UnscaledDeltaTime.
    static double UnscaledTime() { return state_.unscaledTime; }

    // Back to the state before the first frame, time scale 1 (tests start each run here).
    static void Reset();

private:
    friend class FrameLoop;
    static void BeginFrame(double unscaledSeconds);

    using State = detail::TimeState;
    static inline State state_;
};

}  // namespace sp
