#pragma once

#include "economy/RewardInfo.h"

namespace sp {

// Double experience, 60 s per grant. Its counter starts at 1 in every run and is only written
// (as 0) when the boost ends.
class RewardExpInfo final : public RewardInfo {
public:
    static constexpr const char* SAVE_KEY = "RewardExp";
    RewardExpInfo();
    void Reward() override;
};

}  // namespace sp
