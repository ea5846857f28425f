#pragma once

#include "platform/store/KeyValueStore.h"

namespace sp {

// Writes into a store a player who has every world unlocked and every park data item, ornament and
// facility at its maximum: a stress setup for benchmarks and tests. The game's own managers write
// the values, in a run of their own that is ended before the real one boots.
void ApplyMaxedPreset(KeyValueStore& store);

}  // namespace sp
