/*
 * Moves one world from locked to purchasable, open and in use, saving and announcing each change
 * through SetState. RefreshState derives the state from the player level, the previous world and
 * MapMgr's current world, so those must be ready before a world is built. TryUnlock pays for a
 * world, and TryChoose hands over to MapMgr, which refreshes the worlds on both sides of the
 * switch.
 */
#include "economy/MapData.h"

#include "core/GameAnalytics.h"
#include "core/LocalSave.h"
#include "core/Send.h"
#include "core/ToolMgr.h"
#include "economy/CurrencyMgr.h"
#include "economy/DifficultyMgr.h"
#include "economy/GradeMgr.h"
#include "economy/MapMgr.h"
#include "platform/log/Log.h"

namespace sp {

MapData::MapData(int mapId_, std::string name)
    : mapId(mapId_), mapName(std::move(name)), key(UNLOCK_KEY + std::to_string(mapId_)) {
    const int stored = LocalSave::GetInt(key, static_cast<int>(MapState::Lock));
    if (stored < static_cast<int>(MapState::InUse) || stored > static_cast<int>(MapState::Lock)) {
        // The member stays at its Lock default, and the save is repaired to match.
        Log::Warning("stored state {} of {} is not a world state, using Lock", stored, key);
        LocalSave::SetInt(key, static_cast<int>(MapState::Lock));
    } else {
        SetState(static_cast<MapState>(stored));
    }
    RefreshState();
}

void MapData::SetState(MapState value) {
    if (value == state) return;
    state = value;
    LocalSave::SetInt(key, static_cast<int>(value));
    Send::SendMsg(SendType::MapInfoChange, {mapId, value});
}

void MapData::RefreshState() {
    // The first world is always open; one that is open already keeps its state, so a refresh does
    // not announce it twice.
    if (mapId == 0 && state != MapState::InUse && state != MapState::Unlock) SetState(MapState::Unlock);
    switch (state) {
        case MapState::InUse:
        case MapState::Unlock:
            // The current world id decides between these two, so a stored InUse on any other world
            // drops back to Unlock.
            SetState(mapId == MapMgr::Instance().CurrentMapId() ? MapState::InUse : MapState::Unlock);
            return;
        case MapState::CanUnlock:
            return;
        case MapState::Lock:
            if (GradeMgr::Instance().CurGrade() >= GetUnlockLevel() && MapMgr::Instance().IsMapUnLocked(mapId - 1))
                SetState(MapState::CanUnlock);
            return;
    }
}

int MapData::GetUnlockLevel() const { return mapId * MapMgr::MAP_UNLOCK_LEVEL; }

double MapData::GetCost() const {
    // Before difficulty, world 1 costs 1e8 and world 2 costs 1e8 * 1e6 = 1e14.
    return baseCost * ToolMgr::Pow(1000000.0, mapId - 1) * DifficultyMgr::Instance().GetDifficulty(mapId);
}

bool MapData::CanUnlock() const {
    return state == MapState::CanUnlock && CurrencyMgr::Instance().IsCanMinusGold(GetCost());
}

bool MapData::TryUnlock() {
    // CanUnlock requires the CanUnlock state, which Unlock leaves, so a repeated call cannot
    // charge twice.
    if (!CanUnlock()) return false;
    CurrencyMgr::Instance().MinusGold(GetCost());
    Unlock();
    return true;
}

void MapData::Unlock() {
    SetState(MapState::Unlock);
    Send::SendMsg(SendType::UnlockNewMap, {mapId});
    GameAnalytics::Instance().Log_World_Unlock(mapId, GradeMgr::Instance().CurGrade());
}

void MapData::TryChoose() {
    if (state != MapState::Unlock) return;
    // Set first, so the refresh inside SetCurrentMap finds the state already right and does not
    // announce it again.
    SetState(MapState::InUse);
    MapMgr::Instance().SetCurrentMap(mapId);
}

}  // namespace sp
