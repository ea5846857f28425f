/*
 * Gives each reward type its name as text; a value outside the enum comes back as its number, so 9
 * yields "9".
 */
#include "economy/RewardType.h"

namespace sp {

std::string ToString(RewardType type) {
    switch (type) {
        case RewardType::Coin: return "Coin";
        case RewardType::Item: return "Item";
        case RewardType::Earn: return "Earn";
        case RewardType::Exp: return "Exp";
        case RewardType::Speed: return "Speed";
        case RewardType::Resident: return "Resident";
    }
    return std::to_string(static_cast<int>(type));
}

}  // namespace sp
