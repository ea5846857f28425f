#pragma once

#include "economy/UpgradeType.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace sp {

// One levelled ornament or facility of one world. Each level is gated by a player level, costs
// gold and raises a percentage or a count that the park reads.
class UpgradeData {
public:
    static constexpr const char* FISH_LEVEL = "Fish_Level";
    static constexpr float SMALL_LEVEL_MUL = 0.3f;

    // Loads the stored level; one above the maximum is clamped and written back.
    UpgradeData(int mapId, int maxLevel, UpgradeType type, std::string name, double baseCost, int earn,
                std::string des, std::string unit, std::string imgName, int unlockLevel, int levelInternal,
                float levelMul);
    // An item that goes takes its level with it, which a value kept from the levels must see.
    ~UpgradeData() { ++levelsVersion; }
    UpgradeData(const UpgradeData&) = delete;
    UpgradeData& operator=(const UpgradeData&) = delete;

    int level() const { return _level; }
    // Stores and persists the level (no message).
    void SetLevel(int value);
    // Changes whenever an item is made or destroyed or any item's level is set: a value worked out
    // from levels can be kept until this moves on.
    static std::uint64_t LevelsVersion() { return levelsVersion; }
    int maxLevel() const { return _maxLevel; }
    const std::string& name() const { return _name; }
    int BaseUnlockLevel() const { return baseUnlockLevel; }
    UpgradeType Type() const { return type; }
    int MapId() const { return mapId; }
    const std::string& ImgName() const { return imgName; }
    const std::string& Key() const { return key; }

    bool IsMaxLevel() const { return _level >= _maxLevel; }
    // The player level reaches the next level's gate (always true at the maximum).
    bool IsUnLocked() const;
    // Player level needed for the next level; only meaningful below the maximum.
    int GetUnlockLevel() const;
    bool IsBaseUnlock() const;
    bool CanUpgrade() const;
    // Gold price of the next level.
    double GetCost() const;
    // Multiplier the park applies: earn percent per level on top of 1.
    float GetEarn() const;
    int GetLevelEarn() const { return _level * earn; }
    // Percent (or count) one more level adds.
    int EarnPerLevel() const { return earn; }
    std::string GetDes() const;
    std::string GetLevelDes() const;
    void LevelUp();
    // Buys the next level when it is affordable, unlocked and the world is unlocked.
    void TryUpgrade();

private:
    inline static std::uint64_t levelsVersion = 0;

    int mapId;
    int _level = 0;
    int _maxLevel;
    UpgradeType type;
    std::string _name;
    std::string imgName;
    std::string des;
    std::string unit;
    double baseCost;
    int earn;
    float levelMul;
    int baseUnlockLevel;
    std::vector<int> unlockLevels;
    std::string key;
};

// A world's items under their keys, in the order they were created.
using UpgradeList = std::vector<std::pair<std::string, std::unique_ptr<UpgradeData>>>;

// Look-ups that ornaments and facilities share over their per-world item lists.
namespace UpgradeLists {
// The world's list; an empty one, with an error logged, for a world that has none.
const UpgradeList& OfWorld(const std::vector<UpgradeList>& lists, int mapId);
// The item under a key, or nullptr with an error logged.
UpgradeData* Find(const std::vector<UpgradeList>& lists, int mapId, const std::string& name);
bool AnyCanUpgrade(const UpgradeList& items);
// True only when the world has items and every one is at its highest level.
bool AllAtMaxLevel(const UpgradeList& items);
}  // namespace UpgradeLists

}  // namespace sp
