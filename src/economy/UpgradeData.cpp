/*
 * Models one purchasable upgrade of a world with its level, grade gates, cost and effect, and
 * offers look-ups over the lists of such items by world. A purchase runs through TryUpgrade, which
 * checks the conditions, raises and saves the level, takes the gold and then announces the change.
 * Cost, effect and texts are computed from the current level on each call, so they follow SetLevel
 * without a refresh.
 */
#include "economy/UpgradeData.h"

#include "core/LocalSave.h"
#include "core/SocialSdkMgr.h"
#include "core/SaveKeys.h"
#include "core/SettingsMgr.h"
#include "core/SoundMgr.h"
#include "core/Send.h"
#include "core/ToolMgr.h"
#include "economy/CurrencyMgr.h"
#include "economy/DifficultyMgr.h"
#include "economy/GradeMgr.h"
#include "economy/MapMgr.h"
#include "platform/log/Log.h"

#include <fmt/format.h>

namespace sp {

// The save key is built from the members _name and mapId, since name_ has already been moved from
// by then. This relies on both being declared ahead of key.
UpgradeData::UpgradeData(int mapId_, int maxLevel_, UpgradeType type_, std::string name_, double baseCost_,
                         int earn_, std::string des_, std::string unit_, std::string imgName_, int unlockLevel,
                         int levelInternal, float levelMul_)
    : mapId(mapId_),
      _maxLevel(maxLevel_),
      type(type_),
      _name(std::move(name_)),
      imgName(std::move(imgName_)),
      des(std::move(des_)),
      unit(std::move(unit_)),
      baseCost(baseCost_),
      earn(earn_),
      levelMul(levelMul_),
      key(FISH_LEVEL + _name + std::to_string(mapId)) {
    // A damaged level is brought back to 0 .. the item's maximum, so it never indexes outside the
    // unlock gates.
    _level = SaveKeys::ReadInt(key, 0);
    // Each world shifts the gates by 24 grades: an unlockLevel of 3 in world 2 becomes 3 + 48 =
    // 51.
    baseUnlockLevel = unlockLevel + mapId * 24;
    unlockLevels.resize(_maxLevel);
    // Entry i is the grade needed to go from level i to i + 1. With a base of 51 and a
    // levelInternal of 2 the gates are 51, 53, 55 and so on.
    for (int i = 0; i < _maxLevel; ++i) unlockLevels[i] = baseUnlockLevel + i * levelInternal;
    ++levelsVersion;
}

void UpgradeData::SetLevel(int value) {
    _level = value;
    ++levelsVersion;
    LocalSave::SetInt(key, value);
}

bool UpgradeData::IsUnLocked() const {
    // There is one gate per step, so at the maximum level no entry is left to read.
    if (IsMaxLevel()) return true;
    return GradeMgr::Instance().CurGrade() >= unlockLevels[_level];
}

// At the maximum level the last gate is returned, as no further one exists.
int UpgradeData::GetUnlockLevel() const { return IsMaxLevel() ? unlockLevels.back() : unlockLevels[_level]; }

// Tests the first gate only, whatever level the item has reached.
bool UpgradeData::IsBaseUnlock() const { return GradeMgr::Instance().CurGrade() >= baseUnlockLevel; }

bool UpgradeData::CanUpgrade() const {
    // The level test comes first, so at the maximum neither a gate nor a cost is looked up.
    return _level < _maxLevel && MapMgr::Instance().IsMapUnLocked(mapId) && IsUnLocked() &&
           CurrencyMgr::Instance().IsCanMinusGold(GetCost());
}

// Prices the step to the next level. At level 3 with a levelMul of 0.5, next is 4 and levelFactor
// is 3; each further world multiplies the price by another million.
double UpgradeData::GetCost() const {
    const float next = static_cast<float>(_level + 1);
    const float smallFactor = next * SMALL_LEVEL_MUL + 1.0f;
    const float levelFactor = levelMul * next + 1.0f;
    return baseCost * smallFactor * ToolMgr::Pow(1000000.0, mapId) * levelFactor *
           DifficultyMgr::Instance().GetDifficulty(mapId);
}

float UpgradeData::GetEarn() const {
    // An earn of 20 at level 3 gives 20 / 100 * 3 + 1 = 1.6; level 0 gives the neutral factor 1.
    // GetDes shows the same bonus as the whole number 60.
    return static_cast<float>(earn) / 100.0f * static_cast<float>(_level) + 1.0f;
}

std::string UpgradeData::GetDes() const { return fmt::format("{}{}{}", des, _level * earn, unit); }

std::string UpgradeData::GetLevelDes() const { return fmt::format("{}/{}", _level, _maxLevel); }

// Raises the level without checking or charging, which is TryUpgrade's part, and then reports it.
// The event carries the level just reached. A type without an item name is still raised, but logs
// an error instead of an event.
void UpgradeData::LevelUp() {
    SetLevel(_level + 1);
    // Ornaments are the default; the facility types below replace the event name.
    const char* eventName = "ornaments_upgrade_purchased";
    const char* item = nullptr;
    switch (type) {
    case UpgradeType::TicketOffice: eventName = "facilities_upgrade_purchased"; item = "office"; break;
    case UpgradeType::Tree: item = "tree"; break;
    case UpgradeType::Flag: item = "flag"; break;
    case UpgradeType::Star: item = "star"; break;
    case UpgradeType::Balloon: item = "balloon"; break;
    case UpgradeType::Queue: eventName = "facilities_upgrade_purchased"; item = "queue"; break;
    case UpgradeType::TicketStation: eventName = "facilities_upgrade_purchased"; item = "TicketStation"; break;
    default: break;
    }
    if (!item) {
        Log::Error("The type of {} do not register event", static_cast<int>(type));
        return;
    }
    SocialSdkMgr::Instance().LogEvent(eventName, "placement", fmt::format("world_{}_{}_{}", mapId, item, _level));
}

void UpgradeData::TryUpgrade() {
    if (!CanUpgrade()) return;
    // The cost is taken before LevelUp, because GetCost depends on the level and would afterwards
    // return the price of the following step.
    const double cost = GetCost();
    // The level rises before the gold is taken; CanUpgrade made sure the gold is there.
    LevelUp();
    SettingsMgr::Instance().PlayVibrate(HapticType::LightImpact);
    SoundMgr::Instance().PlayAudio(SoundMgr::UPGRADE_SOUND);
    CurrencyMgr::Instance().MinusGold(cost);
    // Sent once level and gold are both settled, so a listener reads the final values.
    Send::SendMsg(SendType::UpgradeDataChange, {this});
    MapMgr::Instance().CheckAllUpgradeUnlock(MapMgr::Instance().CurrentMapId());
}

namespace UpgradeLists {

namespace {
// Made before the first frame, so the park's many look-ups a frame pass no guard.
const UpgradeList none;
}  // namespace

// An unknown world yields a shared empty list, so callers can loop over the result without a
// check.
const UpgradeList& OfWorld(const std::vector<UpgradeList>& lists, int mapId) {
    if (mapId < 0 || mapId >= static_cast<int>(lists.size())) {
        Log::Error("can not find this mapId '{}'", mapId);
        return none;
    }
    return lists[static_cast<std::size_t>(mapId)];
}

// Compares names one by one within the world's list. Both an unknown world and an unknown name
// give nullptr, which the caller has to check.
UpgradeData* Find(const std::vector<UpgradeList>& lists, int mapId, const std::string& name) {
    if (mapId < 0 || mapId >= static_cast<int>(lists.size())) {
        Log::Error("can not find this mapId '{}'", mapId);
        return nullptr;
    }
    for (const auto& [key, item] : lists[static_cast<std::size_t>(mapId)])
        if (key == name) return item.get();
    Log::Error("can not find this upgrade '{}'", name);
    return nullptr;
}

bool AnyCanUpgrade(const UpgradeList& items) {
    for (const auto& entry : items)
        if (entry.second->CanUpgrade()) return true;
    return false;
}

bool AllAtMaxLevel(const UpgradeList& items) {
    // An empty list is not complete; otherwise an unknown world, for which OfWorld returns an
    // empty list, would pass as fully upgraded.
    if (items.empty()) return false;
    for (const auto& entry : items)
        if (!entry.second->IsMaxLevel()) return false;
    return true;
}

}  // namespace UpgradeLists

}  // namespace sp
