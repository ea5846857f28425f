/*
 * Keeps a timed boost's remaining seconds, counter and multiplier in step and saves the first two.
 * Grants and the frame countdown both go through SetRewardTime, which stores the time and ends the
 * boost once nothing remains.
 */
#include "economy/RewardInfo.h"

#include "core/LocalSave.h"
#include "core/SaveKeys.h"
#include "core/Send.h"
#include "core/SettingsMgr.h"

namespace sp {

// A saved time above 0 resumes the boost at once, without announcing it.
RewardInfo::RewardInfo(RewardType type, std::string key, float upTime)
    : saveKey(std::move(key)), totalUpTime(upTime), rewardType(type) {
    m_rewardTime = SaveKeys::ReadFloat(saveKey, 0.0f);
    isRewardUp = m_rewardTime > 0.0f;
    globalValue = isRewardUp ? upGlobalValue : defaultGlobalValue;
}

void RewardInfo::LoadTimes(int defaultTimes) { times = SaveKeys::ReadInt(TimesKey(), defaultTimes); }

void RewardInfo::SetRewardTime(float value) {
    m_rewardTime = value;
    LocalSave::SetFloat(saveKey, value);
    if (value <= 0.0f) {
        // State is reset before the messages go out, so a listener asking back already sees an
        // idle boost.
        isRewardUp = false;
        SetTimes(0);
        globalValue = defaultGlobalValue;
        Send::SendMsg(sendType, {rewardType});
        Send::SendMsg(SendType::GlobalValueChange, {rewardType, globalValue});
    } else {
        Send::SendMsg(SendType::RewardTimeChange, {rewardType, value});
    }
}

void RewardInfo::SetTimes(int value) {
    times = value;
    LocalSave::SetInt(TimesKey(), value);
}

// The last step may store a slightly negative time, which the constructor reads as not running.
void RewardInfo::CountDown(float deltaTime) {
    if (isRewardUp) SetRewardTime(m_rewardTime - deltaTime);
}

void RewardInfo::StartBattle() const { Send::SendMsg(SendType::RewardTimeChange, {rewardType, m_rewardTime}); }

// Two 60 s grants with 90 s left give 90 / 120 = 0.75.
float RewardInfo::GetProgress() const {
    const float granted = totalUpTime * static_cast<float>(times);
    return granted > 0.0f ? m_rewardTime / granted : 0.0f;
}

void RewardInfo::Grant(float seconds) {
    globalValue = upGlobalValue;
    // The time is set before the boost counts as running, so a grant on an idle boost announces
    // its remaining time first and its new multiplier second.
    SetRewardTime(m_rewardTime + seconds);
    isRewardUp = true;
    SettingsMgr::Instance().PlayVibrate(HapticType::MediumImpact);
    Send::SendMsg(SendType::GlobalValueChange, {rewardType, upGlobalValue});
}

}  // namespace sp
