/*
 * Counts a run's grants, starting again from zero when the boost is down, and picks each grant's
 * duration from that count.
 */
#include "economy/RewardResident.h"

namespace sp {

RewardResident::RewardResident() : RewardInfo(RewardType::Resident, SAVE_KEY, FIRST_TIME) {
    LoadTimes(0);
    if (!isRewardUp) SetTimes(0);
}

void RewardResident::Reward() {
    if (!isRewardUp) SetTimes(0);
    SetTimes(times + 1);
    Grant(times < 2 ? FIRST_TIME : FURTHER_TIME);
}

}  // namespace sp
