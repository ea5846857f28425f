/*
 * Owns the boosts, passes each frame's elapsed time to them and routes grants and queries to the
 * one with the requested type. Grants come in through Reward, either by a direct call or by a
 * RewardUp message. Lookups share Find, and each public method decides for itself what to answer
 * when no boost matches.
 */
#include "economy/RewardMgr.h"

#include "economy/RewardEarnInfo.h"
#include "economy/RewardExpInfo.h"
#include "economy/RewardResident.h"
#include "economy/RewardSpeedInfo.h"
#include "platform/log/Log.h"
#include "platform/loop/Time.h"

namespace sp {

void RewardMgr::Init() {
    // The list is filled before the handler is registered, so a RewardUp message finds its boost.
    InitData();
    InitMsg();
    StartBattle();
}

// Only the message registration ends here; the boosts stay in the list.
void RewardMgr::Clear() { ClearMsg(); }

void RewardMgr::InitData() {
    // Clearing destroys the earlier boosts, so pointers obtained from GetRewardInfo do not survive
    // another Init.
    rewardInfoList.clear();
    rewardInfoList.push_back(std::make_unique<RewardResident>());
    rewardInfoList.push_back(std::make_unique<RewardSpeedInfo>());
    rewardInfoList.push_back(std::make_unique<RewardEarnInfo>());
    rewardInfoList.push_back(std::make_unique<RewardExpInfo>());
}

const MessageTable<RewardMgr> RewardMgr::messages{
    {SendType::RewardUp, &RewardMgr::OnRewardUp},
};

void RewardMgr::InitMsg() { messages.RegisterAll(this); }

void RewardMgr::ClearMsg() { messages.UnregisterAll(this); }

void RewardMgr::StartBattle() const {
    for (const auto& info : rewardInfoList) info->StartBattle();
}

void RewardMgr::Update() {
    const float deltaTime = Time::DeltaTime();
    for (const auto& info : rewardInfoList) info->CountDown(deltaTime);
}

RewardInfo* RewardMgr::Find(RewardType type) const {
    for (const auto& info : rewardInfoList)
        if (info->GetRewardType() == type) return info.get();
    return nullptr;
}

const RewardInfo* RewardMgr::GetRewardInfo(RewardType type) const { return Find(type); }

void RewardMgr::Reward(RewardType type) {
    if (RewardInfo* info = Find(type)) {
        info->Reward();
        return;
    }
    Log::Error("can't get the reward value from {}", ToString(type));
}

bool RewardMgr::IsRewardUp(RewardType type) const {
    if (const RewardInfo* info = Find(type)) return info->IsRewardUp();
    Log::Error("Error: can not find the reward type:" + ToString(type));
    return false;
}

int RewardMgr::GetRewardTimes(RewardType type) const {
    if (const RewardInfo* info = Find(type)) return info->Times();
    Log::Error("Error: can not find the reward type:" + ToString(type));
    return -1;
}

int RewardMgr::GetGlobalValue(RewardType type) const {
    if (const RewardInfo* info = Find(type)) return info->GetGlobalValue();
    Log::Error("can't get the global value from {}", ToString(type));
    // 1 is the neutral factor: a caller that multiplies by it leaves its amount unchanged.
    return 1;
}

float RewardMgr::GetProgress(RewardType type) const {
    if (const RewardInfo* info = Find(type)) return info->GetProgress();
    Log::Error("Error: can not get the RewardType ; " + ToString(type));
    return 0.0f;
}

// The sender must put the RewardType first in the payload.
void RewardMgr::OnRewardUp(const Payload& payload) { Reward(payload.Get<RewardType>(0)); }

}  // namespace sp
