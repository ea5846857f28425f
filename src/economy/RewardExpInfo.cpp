/*
 * Adds 60 seconds per grant and leaves the grant counter untouched.
 */
#include "economy/RewardExpInfo.h"

namespace sp {

RewardExpInfo::RewardExpInfo() : RewardInfo(RewardType::Exp, SAVE_KEY, 60.0f) {}

void RewardExpInfo::Reward() { Grant(totalUpTime); }

}  // namespace sp
