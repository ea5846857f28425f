#pragma once

#include <string_view>

namespace sp {

// Where a rewarded video was asked for; the asking window grants the reward.
enum class AdType {
    None = 0,
    Money = 1,
    Speed = 2,
    Exp = 3,
    LevelUp = 4,
    Offline = 5,
    Flying = 6,
    Boost_5 = 7,
    Boost_15 = 8,
    Role = 9,
    Sign = 10,
    Turntable = 11,
};

std::string_view ToString(AdType type);

}  // namespace sp
