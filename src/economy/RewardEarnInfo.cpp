/*
 * Counts grants that stack on a running boost, restarting at 1 when idle.
 */
#include "economy/RewardEarnInfo.h"

namespace sp {

RewardEarnInfo::RewardEarnInfo() : RewardInfo(RewardType::Earn, SAVE_KEY, 60.0f) { LoadTimes(1); }

void RewardEarnInfo::Reward() {
    SetTimes(isRewardUp ? times + 1 : 1);
    Grant(totalUpTime);
}

}  // namespace sp
