#pragma once

namespace sp {

// What a collect window hands out: the level-up bonus, the offline gold, the flying-ring gift.
enum class CollectType { LevelUp = 0, Offline = 1, RewardCoin = 2 };

}  // namespace sp
