/*
 * Keeps the first-start moment and the rewarded-video count in memory and in the local save. Init
 * has to run before the count changes: without it the count would restart from 0 over the saved
 * one, and elapsed time would be measured from 0.
 */
#include "services/GpLog.h"

#include "core/GameAnalytics.h"
#include "core/LocalSave.h"
#include "core/SaveKeys.h"
#include "core/SocialSdkMgr.h"
#include "core/TimeMgr.h"
#include "economy/GradeMgr.h"

namespace sp {

void GpLog::Init() {
    const std::int64_t now = TimeMgr::GetTimeStamp(true);
    // The rating prompt shares the key and stores it as a whole number; both read the same form.
    if (LocalSave::HasKey(FIRST_TIME_KEY)) m_firstTime = LocalSave::GetLong(FIRST_TIME_KEY, now);
    else SetFirstTime(now);
    m_rewardCount = SaveKeys::ReadInt(REWARD_COUNT_KEY, 0);
}

void GpLog::SetFirstTime(std::int64_t value) {
    m_firstTime = value;
    LocalSave::SetLong(FIRST_TIME_KEY, value);
}

std::int64_t GpLog::Elapsed() const { return TimeMgr::GetTimeStamp(true) - m_firstTime; }

void GpLog::SetRewardCount(int value) {
    m_rewardCount = value;
    LocalSave::SetInt(REWARD_COUNT_KEY, value);
    SocialSdkMgr& social = SocialSdkMgr::Instance();
    // Only an exact value matches, so a jump from 9 to 11 sends nothing. A 10th video after 100000
    // seconds misses the one-day limit of 86400 but still sends the 48-hour event, whose limit
    // includes 172800.
    switch (value) {
    case 10:
        if (Elapsed() <= 86400) social.LogEvent("10th_rewarded");
        if (Elapsed() < 172801) social.LogEvent("10th_rv_first_48h");
        break;
    case 15:
        if (Elapsed() < 259201) social.LogEvent("15th_rv_first_72h");
        break;
    case 20: social.LogEvent("20th_rewarded"); break;
    default: break;
    }
}

std::string GpLog::GetLevelRange() const { return GameAnalytics::LevelRange(GradeMgr::Instance().CurGrade()); }

}  // namespace sp
