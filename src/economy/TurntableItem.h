/*
 * Holds one wheel slot's id, reward type and amount. SetCoin replaces the amount without looking
 * at the type, so a caller has to check Type first.
 */
#pragma once

namespace sp {

enum class TurnbableRewardType { Coin = 0, Diamond = 1 };

// One slot of the prize wheel.
class TurntableItem {
public:
    TurntableItem(int slotId, TurnbableRewardType type, double count)
        : id(slotId), rewardType(type), rewardCount(count) {}

    int Id() const { return id; }
    TurnbableRewardType Type() const { return rewardType; }
    double RewardCount() const { return rewardCount; }
    void SetCoin(double coin) { rewardCount = coin; }

private:
    int id;
    TurnbableRewardType rewardType;
    double rewardCount;
};

}  // namespace sp
