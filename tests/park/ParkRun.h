#pragma once

#include "platform/loop/FrameLoop.h"
#include "platform/store/KeyValueStore.h"
#include "support/GameHarness.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace sp::test {

// Save keys of the park's levels in world 0 (facilities by their item names, "Ticket Office").
inline std::pair<std::string, StoreValue> Facility(const std::string& name, int level) {
    return {"Fish_Level" + name + "0", std::int32_t{level}};
}
inline std::pair<std::string, StoreValue> SeatsLevel(int level) { return {"Seat_Data_Level0", std::int32_t{level}}; }
inline std::pair<std::string, StoreValue> LiftLevel(int level) { return {"Speed_Level0", std::int32_t{level}}; }
// World 1 bought but not on screen.
inline std::pair<std::string, StoreValue> SecondWorldUnlocked() { return {"UnLockStationId1", std::int32_t{1}}; }

inline int Frames(double seconds) { return static_cast<int>(std::lround(seconds / FrameLoop::STEP_SECONDS)); }

}  // namespace sp::test
