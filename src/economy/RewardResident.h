#pragma once

#include "economy/RewardInfo.h"

namespace sp {

// The long double-income boost: 300 s for the first grant of a run, 900 s for every further
// grant while it still runs.
class RewardResident final : public RewardInfo {
public:
    static constexpr const char* SAVE_KEY = "RewardResident";
    static constexpr float FIRST_TIME = 300.0f;
    static constexpr float FURTHER_TIME = 900.0f;

    RewardResident();
    void Reward() override;
};

}  // namespace sp
