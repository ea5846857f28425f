/*
 * Runs the timer of the prize box and hands out characters, free when the timer has run out or for
 * diamonds at other times. Both ways end in GetRole, which draws an index, counts the opening,
 * lists the character as unlocked and adds a copy. Timer changes after Init go through
 * SetOpenBoxSeconds, which also announces and saves them. SaveLastTime arms returnPending and the
 * next CheckOffline consumes it, so one absence is deducted once.
 */
#include "economy/RoleMgr.h"

#include "core/LocalSave.h"
#include "core/SaveKeys.h"
#include "core/Send.h"
#include "core/TimeMgr.h"
#include "economy/CurrencyMgr.h"
#include "economy/OfflineMgr.h"
#include "platform/device/Random.h"
#include "platform/log/Log.h"
#include "platform/loop/Time.h"

#include <algorithm>

namespace sp {

void RoleMgr::Init() {
    // A box that was ready is saved with a value below 0 and loads as 0, which OpenBox accepts as
    // well.
    openBoxTime = std::max(0.0f, SaveKeys::ReadFloat(OPEN_TIME, COLD_TIME));
    openTimes = SaveKeys::ReadInt(OPEN_TIMES, 0);
    returnPending = true;
    Send::SendMsg(SendType::OpenBoxTimeChange, {OpenBoxTime()});
    // Both lists are emptied together, because the second holds raw pointers to the objects the
    // first one owns.
    roleInfoList.clear();
    unlockedRoleInfoList.clear();
    for (int id = 0; id < roleCount; ++id) {
        auto info = std::make_unique<RoleInfo>(id);
        // The pointer stays valid after the move below, since only the ownership passes to the
        // map.
        if (info->CurRoleState() != RoleState::Lock) unlockedRoleInfoList.push_back(info.get());
        roleInfoList.emplace(id, std::move(info));
    }
    InitMsg();
}

void RoleMgr::Clear() { ClearMsg(); }

const MessageTable<RoleMgr> RoleMgr::messages{
    {SendType::CheckOffline, &RoleMgr::OnBackGame},
    {SendType::ReduceWaitTime, &RoleMgr::OnReduceWaitTime},
    {SendType::SaveLastTime, &RoleMgr::OnSaveLastTime},
};

void RoleMgr::InitMsg() { messages.RegisterAll(this); }

void RoleMgr::ClearMsg() { messages.UnregisterAll(this); }

void RoleMgr::Update() {
    // The timer stops just below 0, where the box waits to be opened.
    if (openBoxTime >= 0.0) SetOpenBoxSeconds(openBoxTime - Time::DeltaTime());
}

void RoleMgr::SetOpenBoxSeconds(double value) {
    openBoxTime = value;
    Send::SendMsg(SendType::OpenBoxTimeChange, {OpenBoxTime()});
    LocalSave::SetFloat(OPEN_TIME, OpenBoxTime());
}

void RoleMgr::SetOpenTimes(int value) {
    openTimes = value;
    LocalSave::SetInt(OPEN_TIMES, value);
}

RoleInfo* RoleMgr::OpenBox() {
    if (openBoxTime > 0.0) {
        Log::Warning("not arrive open time");
        return nullptr;
    }
    SetOpenBoxSeconds(COLD_TIME);
    return GetRole();
}

RoleInfo* RoleMgr::GetRoleByDiamond() {
    CurrencyMgr& currency = CurrencyMgr::Instance();
    if (!currency.IsCanMinusDiamond(diamondCost)) {
        Log::Warning("diamond is not enough");
        return nullptr;
    }
    currency.MinusDiamond(diamondCost);
    return GetRole();
}

RoleInfo* RoleMgr::GetRole() {
    // The pool is the exclusive upper bound of the draw: the first ten openings draw from indices
    // 0 to 4, the next forty from 0 to 5, and from 80 openings on all eight can come.
    int pool = 5;
    if (openTimes >= 80) pool = 8;
    else if (openTimes >= 50) pool = 7;
    else if (openTimes >= 10) pool = 6;
    return GetRole(Random::Range(0, pool));
}

RoleInfo* RoleMgr::GetRole(int index) {
    if (index < 0 || index >= roleCount) {
        Log::Error("role index out role length: {}", index);
        // A bad index falls back to character 0, so the caller still gets a character and the
        // opening still counts.
        index = 0;
    }
    SetOpenTimes(openTimes + 1);
    RoleInfo* info = roleInfoList.at(index).get();
    // A character already in the list is not added twice, which keeps GetNewRolePercent and the
    // even pick in GetRandomRoleInfo correct.
    AddUnlockRole(info);
    info->AddExp();
    return info;
}

RoleInfo* RoleMgr::GetRandomRoleInfo() const {
    if (unlockedRoleInfoList.empty()) return nullptr;
    // With two characters won the threshold is 2 * 0.125 = 0.25, with all eight it is 1.
    if (Random::Value() > GetNewRolePercent()) return nullptr;
    const int pick = Random::Range(0, static_cast<int>(unlockedRoleInfoList.size()));
    return unlockedRoleInfoList[static_cast<std::size_t>(pick)];
}

float RoleMgr::GetNewRolePercent() const { return static_cast<float>(unlockedRoleInfoList.size()) * 0.125f; }

RoleInfo* RoleMgr::GetRoleInfo(int id) const {
    auto it = roleInfoList.find(id);
    return it != roleInfoList.end() ? it->second.get() : nullptr;
}

void RoleMgr::AddUnlockRole(RoleInfo* info) {
    if (std::find(unlockedRoleInfoList.begin(), unlockedRoleInfoList.end(), info) == unlockedRoleInfoList.end())
        unlockedRoleInfoList.push_back(info);
}

void RoleMgr::RefreshTime() {
    if (!returnPending) return;
    returnPending = false;
    // A clock set back is no time away.
    const std::int64_t away = TimeMgr::SecondsBetween(OfflineMgr::Instance().LastSaveTime(), TimeMgr::GetTimeStamp(true));
    // A long absence can take the timer far below 0; Update then leaves it there.
    SetOpenBoxSeconds(openBoxTime - static_cast<double>(away));
}

void RoleMgr::Reward() { SetOpenBoxSeconds(openBoxTime - AD_MINUS_TIME); }

void RoleMgr::OnBackGame(const Payload&) { RefreshTime(); }

void RoleMgr::OnReduceWaitTime(const Payload&) { SetOpenBoxSeconds(openBoxTime - AD_MINUS_TIME); }

void RoleMgr::OnSaveLastTime(const Payload&) { returnPending = true; }

}  // namespace sp
