#pragma once

namespace sp {

// The three looks of the pools: normal, golden water for double money, bright slides for speed.
enum class PoolState { Normal = 0, MoneyUp = 1, SpeedUp = 2 };

}  // namespace sp
