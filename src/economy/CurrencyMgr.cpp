/*
 * Keeps the wallet and the per-world gold caches in memory and writes each accepted change to the
 * local save before posting it. Additions and deductions check their amount, then go through
 * SetGold or SetDiamond, which check the resulting total again. A cache is emptied in two steps:
 * ToCollect moves it into a held amount, and CollectGold moves that into the wallet. Init has to
 * run first, since it sizes the per-world lists.
 */
#include "economy/CurrencyMgr.h"

#include "core/LocalSave.h"
#include "core/SaveKeys.h"
#include "core/Send.h"
#include "economy/MapMgr.h"
#include "platform/log/Log.h"

#include <cmath>

namespace sp {

namespace {
std::string CacheKey(int mapId) { return CurrencyMgr::goldCacheKey + std::to_string(mapId); }
}  // namespace

void CurrencyMgr::Init() {
    gold = SaveKeys::ReadDouble(GOLD, 0.0);
    diamond = SaveKeys::ReadDouble(DiamondKey, DEFAULT_DIAMOND);
    // The whole stored amount is posted as the change, because gold was assigned without SetGold.
    Send::SendMsg(SendType::GoldChange, {gold, gold});
    // The world count is fixed when MapMgr is built, so this works before MapMgr::Init.
    const int count = MapMgr::Instance().GetMapCount();
    goldCaches.assign(count, 0.0);
    toCollect.assign(count, 0.0);
    cacheKeys.clear();
    for (int world = 0; world < count; ++world) {
        cacheKeys.push_back(CacheKey(world));
        goldCaches[world] = SaveKeys::ReadDouble(cacheKeys.back(), 0.0);
    }
}

bool CurrencyMgr::IsSound(double amount, const char* operation) {
    // Tested apart from the sign, because NaN < 0.0 is false and NaN would pass the check below.
    if (!std::isfinite(amount)) {
        Log::Error("{} refused an amount that is not finite: {}", operation, amount);
        return false;
    }
    if (amount < 0.0) {
        Log::Error("{} refused a negative amount: {}", operation, amount);
        return false;
    }
    return true;
}

bool CurrencyMgr::ValidWorld(int mapId) const {
    // The three per-world lists have the same length, so this one test covers them all; before
    // Init it refuses every index.
    if (mapId >= 0 && mapId < static_cast<int>(goldCaches.size())) return true;
    Log::Error("can not find gold cache of mapId {}", mapId);
    return false;
}

void CurrencyMgr::SetGold(double value) {
    if (!IsSound(value, "Gold")) return;
    const double old = gold;
    gold = value;
    LocalSave::SetDouble(GOLD, gold);
    Send::SendMsg(SendType::GoldChange, {gold - old, gold});
}

void CurrencyMgr::SetDiamond(double value) {
    if (!IsSound(value, "Diamond")) return;
    const double old = diamond;
    diamond = value;
    LocalSave::SetDouble(DiamondKey, diamond);
    Send::SendMsg(SendType::DiamondChange, {diamond - old, diamond});
}

void CurrencyMgr::AddGold(double addGold) {
    // SetGold sees only the sum: with 100 gold, adding -30 would reach it as an acceptable 70.
    if (!IsSound(addGold, "AddGold")) return;
    SetGold(gold + addGold);
}

bool CurrencyMgr::MinusGold(double minusGold) {
    // A negative price would pass the comparison below and raise the wallet.
    if (!IsSound(minusGold, "MinusGold")) return false;
    if (gold >= minusGold) {
        SetGold(gold - minusGold);
        return true;
    }
    Send::SendMsg(SendType::ShowTip, {std::string("Not Enough Gold")});
    Log::Error("Not Enough Gold");
    return false;
}

void CurrencyMgr::AddDiamond(double addDiamond) {
    if (!IsSound(addDiamond, "AddDiamond")) return;
    SetDiamond(diamond + addDiamond);
}

bool CurrencyMgr::MinusDiamond(double minusDiamond) {
    if (!IsSound(minusDiamond, "MinusDiamond")) return false;
    if (diamond >= minusDiamond) {
        SetDiamond(diamond - minusDiamond);
        return true;
    }
    // Unlike a shortage of gold, this one posts no ShowTip.
    Log::Error("Not Enough Diamond");
    return false;
}

double CurrencyMgr::GetCacheMoney(int mapId) const {
    if (!ValidWorld(mapId)) return 0.0;
    return goldCaches[mapId];
}

double CurrencyMgr::GetToCollect(int mapId) const {
    if (!ValidWorld(mapId)) return 0.0;
    return toCollect[mapId];
}

void CurrencyMgr::AddCacheMoney(int mapId, double amount) {
    if (!IsSound(amount, "AddCacheMoney")) return;
    if (mapId == MapMgr::Instance().CurrentMapId()) {
        SetGold(gold + amount);
        return;
    }
    if (!ValidWorld(mapId)) return;
    const double cache = goldCaches[mapId] + amount;
    // Two finite amounts can still add up to infinity; the cache then keeps its old value.
    if (!IsSound(cache, "AddCacheMoney")) return;
    goldCaches[mapId] = cache;
    LocalSave::SetDouble(cacheKeys[mapId], cache);
    Send::SendMsg(SendType::GoldCacheChange, {mapId, cache});
}

void CurrencyMgr::ToCollect(int mapId) {
    if (!ValidWorld(mapId)) return;
    // Added rather than replaced, so a second collect before the first one is credited loses nothing.
    toCollect[mapId] += goldCaches[mapId];
    goldCaches[mapId] = 0.0;
    LocalSave::SetDouble(cacheKeys[mapId], 0.0);
    Send::SendMsg(SendType::GoldCacheChange, {mapId, 0.0});
}

void CurrencyMgr::CollectGold(int mapId) {
    if (!ValidWorld(mapId)) return;
    // If 50 and then 20 were moved by ToCollect, the first call credits 70 and the second credits
    // 0.
    SetGold(toCollect[mapId] + gold);
    toCollect[mapId] = 0.0;
}

}  // namespace sp
