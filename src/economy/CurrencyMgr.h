#pragma once

#include "core/Singleton.h"

#include <string>
#include <vector>

namespace sp {

// The player's gold and diamonds, and the gold each world earns while it is not on screen.
// Amounts are doubles: prices grow a millionfold per world. Only finite amounts of 0 or more are
// accepted, so neither the wallet nor a cache can go negative.
class CurrencyMgr : public Singleton<CurrencyMgr> {
public:
    static constexpr const char* GOLD = "Gold";
    static constexpr const char* DiamondKey = "DiamondKey";
    static constexpr const char* goldCacheKey = "goldCacheKey";
    static constexpr double DEFAULT_DIAMOND = 30.0;

    void Init();
    void Clear() {}

    double Gold() const { return gold; }
    // Stores and persists the gold, then posts GoldChange [change, new amount].
    void SetGold(double value);
    double Diamond() const { return diamond; }
    void SetDiamond(double value);

    void AddGold(double addGold);
    // Refused (false, nothing taken) when the wallet holds less.
    bool MinusGold(double minusGold);
    bool IsCanMinusGold(double minusGold) const { return gold >= minusGold; }
    void AddDiamond(double addDiamond);
    bool MinusDiamond(double minusDiamond);
    bool IsCanMinusDiamond(double minusDiamond) const { return diamond >= minusDiamond; }

    double GetCacheMoney(int mapId) const;
    // Income of a world: into the wallet for the current world, into its cache otherwise.
    void AddCacheMoney(int mapId, double amount);
    // First step of collecting a cache: empties it and holds the amount until CollectGold.
    void ToCollect(int mapId);
    // Second step, when the coin animation ends: credits the held amount.
    void CollectGold(int mapId);
    double GetToCollect(int mapId) const;

private:
    bool ValidWorld(int mapId) const;
    // False, logged, for an amount that is not finite or below 0.
    static bool IsSound(double amount, const char* operation);

    double gold = 0.0;
    double diamond = DEFAULT_DIAMOND;
    std::vector<double> goldCaches;
    std::vector<double> toCollect;
    // Per world, the stored key of its gold cache, written at every paid visit there.
    std::vector<std::string> cacheKeys;
};

}  // namespace sp
