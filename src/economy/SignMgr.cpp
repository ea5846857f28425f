/*
 * Keeps the position in the sign-in series and the date-time of the last collection, saves both,
 * and pays for collected days. TrySign stores the new date and position, refreshes the collected
 * entry and starts the delayed payment. The entries compute their state from this manager and hold
 * the result, so they need a refresh after either value changes. CheckOffline does that too and
 * restarts a finished series when a later day has come.
 */
#include "economy/SignMgr.h"

#include "core/Calendar.h"
#include "core/CoDelegator.h"
#include "core/LocalSave.h"
#include "core/SaveKeys.h"
#include "core/Send.h"
#include "core/TimeMgr.h"
#include "economy/CurrencyMgr.h"
#include "platform/log/Log.h"
#include "tables/RefSign.h"

namespace sp {

void SignMgr::Init() {
    InitData();
    InitMsg();
}

void SignMgr::Clear() { ClearMsg(); }

void SignMgr::InitData() {
    signDay = SaveKeys::ReadInt(signDayKey, 0);
    const std::string stored = LocalSave::GetString(lastSignDateKey, "");
    // A missing or unreadable date counts as the earliest one, so the next day is collectable.
    lastSinDate = Calendar::ParseIso(stored).value_or(Calendar::Earliest());
    // This comes after both values are loaded, because each SignInfo reads them in its
    // constructor. The entries keep pointers to the table rows, so RefSign::cacheMap must be
    // filled beforehand and keep its rows.
    signInfoList.clear();
    for (const auto& [day, row] : RefSign::cacheMap) signInfoList.push_back(std::make_unique<SignInfo>(row.get()));
}

const MessageTable<SignMgr> SignMgr::messages{
    {SendType::CheckOffline, &SignMgr::OnOpenGame},
};

void SignMgr::InitMsg() { messages.RegisterAll(this); }

void SignMgr::ClearMsg() { messages.UnregisterAll(this); }

void SignMgr::SetSignDay(int value) {
    signDay = value;
    LocalSave::SetInt(signDayKey, value);
    Send::SendMsg(SendType::SignDayChange, {value});
}

void SignMgr::SetLastSinDate(const LocalDateTime& value) {
    lastSinDate = value;
    LocalSave::SetString(lastSignDateKey, Calendar::FormatIso(value));
}

int SignMgr::GetLastSignTimeInterval() {
    const std::int64_t today = Calendar::LocalDayOf(TimeMgr::GetTimeStamp(true));
    // Calendar days are compared, not elapsed hours: a collection at 23:50 gives 1 at 00:10. A
    // clock set back gives a negative number, which leaves the next day locked.
    return static_cast<int>(today - Calendar::DayNumber(lastSinDate));
}

SignInfo* SignMgr::GetSignInfo(int day) const {
    for (const auto& info : signInfoList)
        if (info->Day() == day) return info.get();
    return nullptr;
}

std::vector<SignInfo*> SignMgr::GetSignInfos() const {
    std::vector<SignInfo*> infos;
    infos.reserve(signInfoList.size());
    for (const auto& info : signInfoList) infos.push_back(info.get());
    return infos;
}

bool SignMgr::CanSign() const {
    // After the last day has been collected there is no following entry, so the answer is false.
    const SignInfo* info = GetSignInfo(signDay + 1);
    if (!info) {
        Log::Error("signInfo is null:{}", signDay + 1);
        return false;
    }
    return info->GetSignState() == SignState::CanSign;
}

bool SignMgr::HasCanSign() const {
    for (const auto& info : signInfoList)
        if (info->GetSignState() == SignState::CanSign) return true;
    return false;
}

bool SignMgr::TrySign(int times, int& day) {
    // The day is filled in even when the call then fails.
    day = signDay + 1;
    if (!CanSign()) {
        Log::Error("the day can not sign: {}", day);
        return false;
    }
    // The date is stored before the position, because SetSignDay posts a message: a listener
    // refreshing the entries with the old date could find the next day collectable at once.
    SetLastSinDate(TimeMgr::GetDateTime(TimeMgr::GetTimeStamp(true)));
    SetSignDay(signDay + 1);
    SignInfo* info = GetSignInfo(day);
    // Only this entry changes; the next day stays locked because the interval is now 0.
    info->Refresh();
    CoDelegator::Instance().Run(DelayToReward(info->GetRefSign(), times));
    return true;
}

Routine SignMgr::DelayToReward(const RefSign* row, int times) {
    co_await Seconds{rewardDelayTime};
    const double amount = static_cast<double>(times) * row->RewardNum;
    switch (row->RewardType) {
        case SignRewardType::Coin: CurrencyMgr::Instance().AddGold(amount); break;
        case SignRewardType::Diamond: CurrencyMgr::Instance().AddDiamond(amount); break;
        default: Log::Error("no sign reward type:{}", static_cast<int>(row->RewardType)); break;
    }
}

void SignMgr::RefreshSignState() {
    for (const auto& info : signInfoList) info->Refresh();
}

void SignMgr::Reset() {
    // The last date is kept, so after a reset on the day of a collection, day 1 stays locked until
    // the next calendar day.
    SetSignDay(0);
    RefreshSignState();
}

void SignMgr::CompleteSign() {
    SetLastSinDate(TimeMgr::GetDateTime(TimeMgr::GetTimeStamp(true)));
    SetSignDay(2);
    RefreshSignState();
}

void SignMgr::OnOpenGame(const Payload&) {
    // A finished series stays on display as collected for the rest of its last day.
    if (GetLastSignTimeInterval() >= 1 && signDay > 6) {
        SetSignDay(0);
        RefreshSignState();
    }
    // This is needed without a restart too: a new calendar day turns the next entry from SignLock
    // to CanSign.
    RefreshSignState();
}

}  // namespace sp
