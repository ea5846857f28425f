#pragma once

namespace sp {

// How a window comes in and goes out.
enum class OpenAnimType { None = 0, Position = 1, Scale = 2, Alpha = 3, ScaleAndAlpha = 4, Custom = 5 };

}  // namespace sp
