#include "economy/OfflineMgr.h"

#include "core/Calendar.h"
#include "core/LocalSave.h"
#include "core/TimeMgr.h"
#include "core/ToolMgr.h"
#include "economy/CurrencyMgr.h"
#include "economy/GradeMgr.h"
#include "tables/RefOffLine.h"

#include <cmath>

namespace sp {

void OfflineMgr::Init() {
    // A last-seen time before the first start (or far ahead of the clock) was never written by
    // the game; such a value counts as no time away.
    const std::int64_t firstStart = TimeMgr::Instance().FirstLoginTime();
    m_lastSaveTime = TimeMgr::ReadMoment(LAST_SAVE_TIME, firstStart != 0 ? firstStart : TimeMgr::EARLIEST_PLAUSIBLE,
                                         TimeMgr::GetTimeStamp(true));
    // A first start stores the moment its time away would count from anyway, so the rewrites of
    // every later second find the key in place.
    if (firstStart != 0 && !LocalSave::HasKey(LAST_SAVE_TIME)) SetLastSaveTime(m_lastSaveTime);
    getSecondDayReward = LocalSave::GetBool(getSecondDayRewardKey, false);
    returnPending = true;
    lastAwaySeconds = 0.0;
    InitOfflineMoney();
    InitMsg();
}

void OfflineMgr::Clear() { ClearMsg(); }

const MessageTable<OfflineMgr> OfflineMgr::messages{
    {SendType::SaveLastTime, &OfflineMgr::OnSaveLastTime},
    {SendType::CheckOffline, &OfflineMgr::OnCheckOffline},
    {SendType::CollectOffline, &OfflineMgr::OnCollectOfflineMoney},
};

void OfflineMgr::InitMsg() { messages.RegisterAll(this); }

void OfflineMgr::ClearMsg() { messages.UnregisterAll(this); }

void OfflineMgr::SetLastSaveTime(std::int64_t value) {
    m_lastSaveTime = value;
    LocalSave::SetLong(LAST_SAVE_TIME, value);
}

void OfflineMgr::SetGetSecondDayReward(bool value) {
    getSecondDayReward = value;
    LocalSave::SetBool(getSecondDayRewardKey, value);
}

double OfflineMgr::GetEarn() const {
    const int level = GradeMgr::Instance().CurGrade();
    int period = level / 25;
    int position = level % 25;
    if (position == 0) {
        period = period - 1 < 0 ? 0 : period - 1;
        position = 25;
    }
    const float f = static_cast<float>(position);
    const float poly = c + (a * f * f + b * f);
    return ToolMgr::Pow(1000000.0, period) * static_cast<double>(poly);
}

void OfflineMgr::InitOfflineMoney() {
    offlineDic.clear();
    const double earn = GetEarn();
    const int rows = static_cast<int>(RefOffLine::cacheMap.size());
    for (int k = 0; k < rows; ++k) {
        if (const RefOffLine* row = RefOffLine::GetRef(k)) offlineDic[k] = earn * 0.25 * row->Multiple;
    }
}

double OfflineMgr::GetOfflineMoney(int key, double times) const {
    auto it = offlineDic.find(key);
    return it != offlineDic.end() ? it->second * times : 0.0;
}

void OfflineMgr::CheckOffMoeny() {
    if (!returnPending) return;
    returnPending = false;
    const std::int64_t now = TimeMgr::GetTimeStamp(true);
    if (now < m_lastSaveTime) {
        // The clock was set back: no time away, and the time away is counted from now on.
        SetLastSaveTime(now);
        lastAwaySeconds = 0.0;
        return;
    }
    const std::int64_t away = TimeMgr::SecondsBetween(m_lastSaveTime, now);
    const float hours = static_cast<float>(away) / static_cast<float>(TO_HOUR);
    if (hours <= 1.0f / 6.0f) {
        lastAwaySeconds = 0.0;
        return;
    }
    lastAwaySeconds = static_cast<double>(away);
    const float last = static_cast<float>(LAST_BUCKET);
    if (hours > last) totalMoney += GetOfflineMoney(LAST_BUCKET, hours - last);
    const float within = std::min(hours, last);
    const int whole = static_cast<int>(std::floor(within));
    for (int k = 0; k < whole; ++k) totalMoney += GetOfflineMoney(k, 1.0);
    totalMoney += GetOfflineMoney(whole, within - static_cast<float>(whole));
    if (totalMoney > 0.0 && offerHook) offerHook(totalMoney);
}

void OfflineMgr::SaveTime() { SetLastSaveTime(TimeMgr::GetTimeStamp(true)); }

void OfflineMgr::KeepLastSeen() {
    // Between a departure and the return that counts it, the stored time is the moment of leaving.
    if (returnPending) return;
    const std::int64_t now = TimeMgr::GetTimeStamp(true);
    if (now != m_lastSaveTime) SetLastSaveTime(now);
}

bool OfflineMgr::CanGetSecondDayReward() const {
    if (getSecondDayReward) return false;
    return Calendar::DaysBetween(TimeMgr::Instance().FirstLoginTime(), TimeMgr::GetTimeStamp(true)) > 0;
}

void OfflineMgr::SecondDayReward() { SetGetSecondDayReward(true); }

void OfflineMgr::OnSaveLastTime(const Payload&) {
    SaveTime();
    returnPending = true;
}

void OfflineMgr::OnCheckOffline(const Payload&) {
    InitOfflineMoney();
    CheckOffMoeny();
}

void OfflineMgr::OnCollectOfflineMoney(const Payload& payload) {
    const int multiplier = payload.Get<int>(0);
    const double amount = totalMoney * multiplier;
    totalMoney = 0.0;
    if (amount > 0.0) CurrencyMgr::Instance().AddGold(amount);
    SaveTime();
}

}  // namespace sp
