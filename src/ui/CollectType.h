#pragma once

namespace sp {

// What a collect window pays out.
enum class CollectType { LevelUp = 0, Offline = 1, RewardCoin = 2 };

}  // namespace sp
