#pragma once

#include "core/SingletonComponent.h"

#include <cstdint>
#include <string>

namespace sp {

// Counts completed rewarded videos and turns the 10th, 15th and 20th into milestone events, timed
// from the first start of the game (the moment the rating prompt also counts from).
class GpLog : public SingletonComponent<GpLog> {
public:
    static constexpr const char* REWARD_COUNT_KEY = "RewardCountKey";
    static constexpr const char* FIRST_TIME_KEY = "FirstTimeKey";

    void Init();

    std::int64_t FirstTime() const { return m_firstTime; }
    void SetFirstTime(std::int64_t value);
    int RewardCount() const { return m_rewardCount; }
    // Stores and writes the count, then sends the milestone events of the new value.
    void SetRewardCount(int value);

    // The bucket of the current player level ("1-5", "21-30").
    std::string GetLevelRange() const;

private:
    // Seconds since the first start; negative when the clock was set back.
    std::int64_t Elapsed() const;

    int m_rewardCount = 0;
    std::int64_t m_firstTime = 0;
};

}  // namespace sp
