#pragma once

#include "core/SendType.h"
#include "economy/RewardType.h"

#include <string>

namespace sp {

// One timed boost: its remaining seconds (kept across restarts), its grant counter and the
// multiplier it applies, 2 while it runs and 1 otherwise.
class RewardInfo {
public:
    virtual ~RewardInfo() = default;
    RewardInfo(const RewardInfo&) = delete;
    RewardInfo& operator=(const RewardInfo&) = delete;

    // Grants the boost once; the added time stacks on what remains.
    virtual void Reward() = 0;

    float RewardTime() const { return m_rewardTime; }
    // Stores and persists the remaining time. At 0 or below the boost ends: RewardOver, then
    // GlobalValueChange with the idle value; otherwise RewardTimeChange with the remaining time.
    void SetRewardTime(float value);
    int Times() const { return times; }
    void SetTimes(int value);

    // One frame of countdown while the boost runs.
    void CountDown(float deltaTime);
    // Tells the displays the remaining time at start-up.
    void StartBattle() const;
    // Remaining share of the time granted in this run (0 when nothing was granted).
    float GetProgress() const;
    int GetGlobalValue() const { return globalValue; }
    bool IsRewardUp() const { return isRewardUp; }
    RewardType GetRewardType() const { return rewardType; }
    const std::string& SaveKey() const { return saveKey; }
    float TotalUpTime() const { return totalUpTime; }

protected:
    RewardInfo(RewardType type, std::string key, float upTime);
    // Reads the grant counter of an earlier run.
    void LoadTimes(int defaultTimes);
    // The common part of a grant: raise the multiplier, add the time, vibrate, announce.
    void Grant(float seconds);
    std::string TimesKey() const { return saveKey + "Times"; }

    std::string saveKey;
    float totalUpTime;
    int globalValue = 1;
    int defaultGlobalValue = 1;
    int upGlobalValue = 2;
    bool isRewardUp = false;
    SendType sendType = SendType::RewardOver;
    RewardType rewardType;
    int times = 1;
    float m_rewardTime = 0.0f;
};

}  // namespace sp
