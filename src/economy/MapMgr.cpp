/*
 * Owns the worlds and tracks which one the player is in. Init builds them in id order, moves the
 * player off a locked world and only then listens for GradeChange, which refreshes every world so
 * that a new level can make one purchasable. A world's index in mapDataList equals its id, and
 * lookups rely on that.
 */
#include "economy/MapMgr.h"

#include "core/GameAnalytics.h"
#include "core/LocalSave.h"
#include "core/SaveKeys.h"
#include "core/Send.h"
#include "economy/DataMgr.h"
#include "economy/FacilityMgr.h"
#include "economy/GradeMgr.h"
#include "economy/OrnamentsMgr.h"
#include "platform/log/Log.h"

#include <cstdlib>

namespace sp {

void MapMgr::Init() {
    // Read before the worlds are built, because each one compares its id with it to choose between
    // InUse and Unlock.
    currentMapId = SaveKeys::ReadInt(MAP_INDEX, 0);
    mapDataList.clear();
    // Each world refreshes as it is built, so it sees the states of the worlds before it.
    for (int id = 0; id < GetMapCount(); ++id) mapDataList.push_back(std::make_unique<MapData>(id, maps[id]));
    LeaveLockedWorld();
    InitMsg();
}

void MapMgr::LeaveLockedWorld() {
    if (IsMapUnLocked(currentMapId)) return;
    // A damaged save must not leave the player on a park that has not been bought: the nearest
    // open world becomes current (world 0 is always open).
    int nearest = 0;
    for (const auto& data : mapDataList) {
        const int id = data->MapId();
        // With world 3 stored and only 0 and 1 open, world 1 wins, 2 steps away against 3. The
        // strict comparison keeps the lower id on a tie.
        if (IsMapUnLocked(id) && std::abs(id - currentMapId) < std::abs(nearest - currentMapId)) nearest = id;
    }
    Log::Warning("stored world {} of {} is locked; using {}", currentMapId, MAP_INDEX, nearest);
    MapData* locked = GetMapDataByMapId(currentMapId);
    // The id must change before the refreshes, which compare against it to mark the new world
    // InUse.
    SetCurrentMapId(nearest);
    if (locked) locked->RefreshState();
    GetMapDataByMapId(nearest)->RefreshState();
}

void MapMgr::Clear() { ClearMsg(); }

const MessageTable<MapMgr> MapMgr::messages{
    {SendType::GradeChange, &MapMgr::OnGradeChange},
};

void MapMgr::InitMsg() { messages.RegisterAll(this); }

void MapMgr::ClearMsg() { messages.UnregisterAll(this); }

void MapMgr::OnGradeChange(const Payload&) { RefreshInfo(); }

void MapMgr::SetCurrentMapId(int value) {
    currentMapId = value;
    LocalSave::SetInt(MAP_INDEX, value);
}

const std::string& MapMgr::GetMapName(int id) const {
    static const std::string none;
    if (id < 0 || id >= GetMapCount()) {
        Log::Error("can not find this mapId '{}'", id);
        return none;
    }
    return maps[id];
}

bool MapMgr::IsMapUnLocked(int mapId) const {
    const MapData* data = GetMapDataByMapId(mapId);
    if (!data) {
        Log::Warning("没有相关地图  mapId:{}", mapId);
        return true;
    }
    return data->State() == MapState::Unlock || data->State() == MapState::InUse;
}

MapData* MapMgr::GetMapDataByMapId(int id) const {
    if (id < 0 || id >= static_cast<int>(mapDataList.size())) return nullptr;
    return mapDataList[id].get();
}

void MapMgr::SetCurrentMap(int id) {
    if (id == currentMapId || !IsMapUnLocked(id)) return;
    MapData* old = GetMapDataByMapId(currentMapId);
    MapData* chosen = GetMapDataByMapId(id);
    // IsMapUnLocked answers true for an unknown id, so this test is what stops one from becoming
    // current.
    if (!chosen) return;
    SetCurrentMapId(id);
    // Both refreshes see the new id: the old world falls back to Unlock and the chosen one becomes
    // InUse. MapChange goes out last, when the two states agree with it.
    if (old) old->RefreshState();
    chosen->RefreshState();
    Send::SendMsg(SendType::MapChange, {id});
}

bool MapMgr::CanUnlockMap(int mapId) const {
    const MapData* data = GetMapDataByMapId(mapId);
    return data && data->CanUnlock();
}

bool MapMgr::TryUnlockMap(int mapId) {
    MapData* data = GetMapDataByMapId(mapId);
    return data && data->TryUnlock();
}

double MapMgr::GetMapUnlockCost(int mapId) const {
    const MapData* data = GetMapDataByMapId(mapId);
    return data ? data->GetCost() : 0.0;
}

bool MapMgr::HasSomeUnlock() const {
    for (const auto& data : mapDataList)
        if (data->CanUnlock()) return true;
    return false;
}

// Worlds already in CanUnlock are passed over: with states Unlock, CanUnlock, Lock the answer is
// 2. When none is locked the result is one past the last id, so check it before using it as a
// world.
int MapMgr::GetNextUnlockMap() const {
    for (const auto& data : mapDataList)
        if (data->State() == MapState::Lock) return data->MapId();
    return GetMapCount();
}

int MapMgr::GetHighestUnlockMapId() const {
    int highest = 0;
    for (const auto& data : mapDataList)
        if (data->State() == MapState::Unlock || data->State() == MapState::InUse) highest = data->MapId();
    return highest;
}

void MapMgr::RefreshInfo() {
    for (const auto& data : mapDataList) data->RefreshState();
}

bool MapMgr::CheckAllUpgradeUnlock(int mapId) const {
    const Datas& datas = DataMgr::Instance().GetDatasFromScene(mapId);
    if (!datas.liftData || !datas.liftData->IsMax() || !datas.ticketData->IsMax() || !datas.customersData->IsMax())
        return false;
    if (!OrnamentsMgr::Instance().IsAllUnlock(mapId) || !FacilityMgr::Instance().IsAllUnlock(mapId)) return false;
    // More than a query: each call that finds the world complete also logs the completion event.
    GameAnalytics::Instance().Log_World_Completed(mapId, GradeMgr::Instance().CurGrade());
    return true;
}

}  // namespace sp
