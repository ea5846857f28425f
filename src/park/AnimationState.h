#pragma once

namespace sp {

// The animation a visitor is in.
enum class AnimationState { Idle = 0, Walk = 1, Slide = 2, Fall = 3, Drop = 4, Swimming = 5 };

}  // namespace sp
