#pragma once

#include "platform/math/Vec2.h"

#include <optional>

namespace sp {

// The presses the game looks for once per frame: a touch that began or the primary mouse button
// going down, with its screen position (pixels from the lower-left corner). The front end feeds
// presses between frames; each frame sees at most one, the oldest not yet seen, so quick taps
// are never merged or lost.
class Input {
public:
    // The front end: a press the interface did not take.
    static void FeedPress(const Vec2& screen);
    // The host, before each frame: the next waiting press becomes this frame's.
    static void BeginFrame();

    // Whether a press began in this frame, and where.
    static bool PressBegan() { return Current().has_value(); }
    static std::optional<Vec2> PressPosition() { return Current(); }

    // Forgets every press (a fresh run).
    static void Reset();

private:
    static std::optional<Vec2>& Current();
};

}  // namespace sp
