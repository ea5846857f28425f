#pragma once

#include "economy/RewardInfo.h"

namespace sp {

// Double park speed, 60 s per grant.
class RewardSpeedInfo final : public RewardInfo {
public:
    static constexpr const char* SAVE_KEY = "RewardSpeed";
    RewardSpeedInfo();
    void Reward() override;
};

}  // namespace sp
