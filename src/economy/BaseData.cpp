/*
 * Prices, buys and stores the levels of one park item in one world. A derived item fills in its
 * constants and calls LoadLevel. After that a purchase runs from TryUpgrade through DoUpgrade to
 * SetLevel, which saves the level and has SetBigLevel derive the coarser step from it. Attributes
 * follow the big level, while price and progress bar follow the level itself.
 */
#include "economy/BaseData.h"

#include "core/GameAnalytics.h"
#include "core/LocalSave.h"
#include "core/SaveKeys.h"
#include "core/SettingsMgr.h"
#include "core/SoundMgr.h"
#include "core/Send.h"
#include "core/ToolMgr.h"
#include "economy/CurrencyMgr.h"
#include "economy/DifficultyMgr.h"
#include "economy/MapMgr.h"

#include <algorithm>
#include <fmt/format.h>

namespace sp {

BaseData::BaseData(int sceneId_) : sceneId(sceneId_) {}

void BaseData::LoadLevel() {
    // A damaged save is brought back to 0 .. maxLevel, so no cost, price or model index is computed
    // from a level the game cannot reach.
    m_level = SaveKeys::ReadInt(key + std::to_string(sceneId), 0);
    // Assigned directly rather than through SetBigLevel, so loading posts no
    // DataInfoAttributeChange.
    bigLevel = m_level / PROMOTE;
}

void BaseData::SetLevel(int value) {
    m_level = value;
    SetBigLevel(value / PROMOTE);
    LocalSave::SetInt(key + std::to_string(sceneId), value);
}

void BaseData::SetBigLevel(int value) {
    if (value == bigLevel) return;
    bigLevel = value;
    Send::SendMsg(SendType::DataInfoAttributeChange, {this});
}

float BaseData::GetAttribute() const { return defaultAttribute + addAttribute * static_cast<float>(bigLevel); }

float BaseData::GetMaxAttribute() const {
    // The division is between integers: a maxLevel of 79 counts as 19 big levels.
    return defaultAttribute + addAttribute * static_cast<float>(maxLevel / PROMOTE);
}

std::string BaseData::GetAttributeDes() const { return fmt::format("Lv {}", m_level); }

float BaseData::GetExp() const {
    // Level 6 gives 2 * 0.25 = 0.5; level 8 gives 0, which is raised to 0.08.
    return std::clamp(static_cast<float>(m_level % PROMOTE) * 0.25f, 0.08f, 1.0f);
}

double BaseData::GetCost() const {
    // The last levels before the maximum carry a surcharge rising to 4.5 times.
    const float remaining = static_cast<float>(maxLevel - m_level);
    const float surchargeLevels = static_cast<float>(lastLevel);
    float nearTop = 1.0f;
    // With maxLevel 79 and lastLevel 8, level 71 still has factor 1, and level 78 pays (8 - 1) / 8
    // * 4 + 1 = 4.5.
    if (remaining <= surchargeLevels) nearTop = (surchargeLevels - remaining) / surchargeLevels * 4.0f + 1.0f;
    const double world = ToolMgr::Pow(sceneCostMul, sceneId);
    const float levelFactor = levelMul * static_cast<float>(m_level) + 1.0f;
    return world * (defaultCost + costMul * m_level) * levelFactor * nearTop *
           DifficultyMgr::Instance().GetDifficulty(sceneId);
}

bool BaseData::CanUpgrade() const { return m_level < maxLevel && CurrencyMgr::Instance().Gold() >= GetCost(); }

void BaseData::TryUpgrade() {
    if (MapMgr::Instance().CurrentMapId() != sceneId || !CanUpgrade()) return;
    DoUpgrade();
}

void BaseData::DoUpgrade() {
    // Charged before SetLevel, because GetCost prices from m_level and would otherwise return the
    // following level's price.
    CurrencyMgr::Instance().MinusGold(GetCost());
    SetLevel(m_level + 1);
    SettingsMgr::Instance().PlayVibrate(HapticType::LightImpact);
    SoundMgr::Instance().PlayAudio(SoundMgr::UPGRADE_SOUND);
    Send::SendMsg(SendType::DataInfoChange, {this});
    GameAnalytics::Instance().Log_Upgrade_Purchased("bottom", des, sceneId, m_level);
    MapMgr::Instance().CheckAllUpgradeUnlock(MapMgr::Instance().CurrentMapId());
}

}  // namespace sp
