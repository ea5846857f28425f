#pragma once

#include "economy/DataType.h"

#include <string>

namespace sp {

// One levelled park data item (ticket price, lift or slide seats) of one world. The level rises
// one step per purchase; every four levels make a big level, which drives what the park shows.
class BaseData {
public:
    static constexpr int PROMOTE = 4;

    virtual ~BaseData() = default;
    BaseData(const BaseData&) = delete;
    BaseData& operator=(const BaseData&) = delete;

    int Level() const { return m_level; }
    // Stores and persists the level; the big level follows (and announces itself when it moves).
    void SetLevel(int value);
    int BigLevel() const { return bigLevel; }
    void SetBigLevel(int value);
    int MaxLevel() const { return maxLevel; }

    int SceneId() const { return sceneId; }
    DataType GetDataType() const { return dataType; }
    const std::string& Des() const { return des; }
    const std::string& Key() const { return key; }

    virtual float GetAttribute() const;
    float GetMaxAttribute() const;
    virtual std::string GetAttributeDes() const;
    // Fill of the progress bar toward the next big level; never quite empty.
    float GetExp() const;
    // Gold price of the next level.
    double GetCost() const;
    bool CanUpgrade() const;
    bool IsMax() const { return m_level >= maxLevel; }
    // Buys the next level when this item belongs to the current world and the gold suffices.
    void TryUpgrade();
    void DoUpgrade();

protected:
    explicit BaseData(int sceneId);
    // Each item sets its constants and then loads its level with LoadLevel.
    virtual void InitData() = 0;
    void LoadLevel();

    int sceneId = 0;
    std::string des;
    DataType dataType = DataType::Lifts;
    int maxLevel = 0;
    double defaultCost = 0.0;
    double costMul = 0.0;
    double sceneCostMul = 1000000.0;
    float defaultAttribute = 0.0f;
    float addAttribute = 0.0f;
    float levelMul = 0.0f;
    std::string key;
    int lastLevel = 8;
    int m_level = 0;
    int bigLevel = 0;
};

}  // namespace sp
