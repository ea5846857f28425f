#pragma once

#include "economy/MapState.h"

#include <string>

namespace sp {

// One world's unlock state and price.
class MapData {
public:
    static constexpr const char* UNLOCK_KEY = "UnLockStationId";

    // Reads the stored state and brings it up to date with the player level and earlier worlds.
    MapData(int mapId, std::string name);
    MapData(const MapData&) = delete;
    MapData& operator=(const MapData&) = delete;

    int MapId() const { return mapId; }
    const std::string& MapName() const { return mapName; }
    MapState State() const { return state; }
    // Stores, persists and announces a new state; the same state does nothing.
    void SetState(MapState value);

    void RefreshState();
    void Refresh() { RefreshState(); }
    int GetUnlockLevel() const;
    double GetCost() const;
    bool CanUnlock() const;
    bool TryUnlock();
    void Unlock();
    void TryChoose();

private:
    int mapId;
    double baseCost = 100000000.0;
    std::string mapName;
    MapState state = MapState::Lock;
    std::string key;
};

}  // namespace sp
