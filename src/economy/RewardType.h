#pragma once

#include <string>

namespace sp {

// What a reward gives. Earn, Exp, Speed and Resident are the timed boosts.
enum class RewardType { Coin = 0, Item = 1, Earn = 2, Exp = 3, Speed = 4, Resident = 5 };

std::string ToString(RewardType type);

}  // namespace sp
