/*
 * Restarts the grant count at 1 when the boost is down, otherwise raises it, and grants the same
 * duration each time.
 */
#include "economy/RewardSpeedInfo.h"

namespace sp {

RewardSpeedInfo::RewardSpeedInfo() : RewardInfo(RewardType::Speed, SAVE_KEY, 60.0f) { LoadTimes(1); }

void RewardSpeedInfo::Reward() {
    SetTimes(isRewardUp ? times + 1 : 1);
    Grant(totalUpTime);
}

}  // namespace sp
