#pragma once

#include <cstdint>

namespace sp {

// Game time as the frame loop advances it. Scaled values follow the time scale (0 pauses the game,
// 2 doubles its speed); unscaled values follow real frames only.
class Time {
public:
    // Seconds of game time the current frame covers (step x time scale).
    static float DeltaTime();
    // Seconds of real time the current frame covers.
    static float UnscaledDeltaTime();
    static float TimeScale();
    // Negative scales are clamped to 0.
    static void SetTimeScale(float scale);
    // Frames stepped so far; the first frame is 1.
    static std::uint64_t FrameCount();
    // Game time since the start, the sum of every DeltaTime.
    static double TimeSinceStart();
    // Real time since the start, the sum of every UnscaledDeltaTime.
    static double UnscaledTime();

    // Back to the state before the first frame, time scale 1 (tests start each run here).
    static void Reset();

private:
    friend class FrameLoop;
    static void BeginFrame(double unscaledSeconds);
};

}  // namespace sp
