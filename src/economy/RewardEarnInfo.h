#pragma once

#include "economy/RewardInfo.h"

namespace sp {

// Double income from visitors, 60 s per grant.
class RewardEarnInfo final : public RewardInfo {
public:
    static constexpr const char* SAVE_KEY = "RewardEarn";
    RewardEarnInfo();
    void Reward() override;
};

}  // namespace sp
