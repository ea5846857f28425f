#pragma once

#include "core/MessageTable.h"
#include "core/Singleton.h"
#include "economy/MapData.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace sp {

class Payload;

// The seven worlds and which one is on screen. The world count is known from construction, so
// managers initialised before Init may ask for it.
class MapMgr : public Singleton<MapMgr> {
public:
    static constexpr int MAP_UNLOCK_LEVEL = 25;
    static constexpr double MAP_UNLOCK_COST = 100000000.0;
    static constexpr const char* MAP_INDEX = "Map_Index";

    void Init();
    void Clear();

    int CurrentMapId() const { return currentMapId; }
    // Stores and persists the current world; world changes go through SetCurrentMap.
    void SetCurrentMapId(int value);

    int GetMapCount() const { return static_cast<int>(maps.size()); }
    const std::string& GetMapName(int id) const;
    // Unlock or InUse; an index outside the list warns and answers true.
    bool IsMapUnLocked(int mapId) const;
    MapData* GetMapDataByMapId(int id) const;
    const std::vector<std::unique_ptr<MapData>>& GetMapDataList() const { return mapDataList; }
    // Makes an unlocked world the current one and posts MapChange.
    void SetCurrentMap(int id);
    bool CanUnlockMap(int mapId) const;
    bool TryUnlockMap(int mapId);
    double GetMapUnlockCost(int mapId) const;
    bool HasSomeUnlock() const;
    // First world still locked; the world count when none is.
    int GetNextUnlockMap() const;
    int GetHighestUnlockMapId() const;
    void RefreshInfo();
    // Whether every item of the world is at its maximum.
    bool CheckAllUpgradeUnlock(int mapId) const;

private:
    static const MessageTable<MapMgr> messages;
    void InitMsg();
    void ClearMsg();
    void OnGradeChange(const Payload& payload);
    // Moves a stored current world that is not unlocked to the nearest unlocked one.
    void LeaveLockedWorld();

    const std::array<std::string, 7> maps = {"USA", "UK", "Moscow", "Germany", "Canada", "France", "Australian"};
    std::vector<std::unique_ptr<MapData>> mapDataList;
    int currentMapId = 0;
};

}  // namespace sp
