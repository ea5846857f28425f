/*
 * Tells whether the wheel rests, turns freely or brakes after a tap.
 */
#pragma once

namespace sp {

enum class TurntableState { Idle = 0, Turning = 1, Stopping = 2 };

}  // namespace sp
