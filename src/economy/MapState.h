#pragma once

#include <string_view>

namespace sp {

// A world's progress: InUse is the world on screen, Unlock a bought one, CanUnlock one that may be
// bought now.
enum class MapState { InUse = 0, Unlock = 1, CanUnlock = 2, Lock = 3 };

std::string_view MapStateName(MapState state);

}  // namespace sp
