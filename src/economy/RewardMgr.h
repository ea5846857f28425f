#pragma once

#include "core/MessageTable.h"
#include "core/SingletonComponent.h"
#include "economy/RewardInfo.h"
#include "economy/RewardType.h"

#include <memory>
#include <vector>

namespace sp {

class Payload;

// The four timed boosts: counts them down every frame and answers whether each one runs and
// which multiplier it applies.
class RewardMgr : public SingletonComponent<RewardMgr> {
public:
    void Init();
    void Clear();
    void InitData();
    void InitMsg();
    void ClearMsg();
    void StartBattle() const;

    void Update() override;

    // Grants a boost once; a type that is no boost is logged and ignored.
    void Reward(RewardType type);
    bool IsRewardUp(RewardType type) const;
    int GetRewardTimes(RewardType type) const;
    // 2 while the boost runs, otherwise (and for a type that is no boost) 1.
    int GetGlobalValue(RewardType type) const;
    float GetProgress(RewardType type) const;
    // The boost's info, or nullptr for a type that is no boost.
    const RewardInfo* GetRewardInfo(RewardType type) const;
    // Resident, Speed, Earn, Exp.
    const std::vector<std::unique_ptr<RewardInfo>>& RewardInfos() const { return rewardInfoList; }

    void OnRewardUp(const Payload& payload);

private:
    static const MessageTable<RewardMgr> messages;
    RewardInfo* Find(RewardType type) const;

    std::vector<std::unique_ptr<RewardInfo>> rewardInfoList;
};

}  // namespace sp
