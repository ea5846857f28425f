/*
 * Fills the prize wheel and re-rolls its gold amounts from the current earning rate on
 * CheckOffline and GradeChange. Slot types and diamond amounts stay as InitData set them. Readers
 * receive copies, so a list fetched earlier does not follow a later re-roll.
 */
#include "economy/TurntableMgr.h"

#include "economy/OfflineMgr.h"
#include "platform/device/Random.h"

namespace sp {

void TurntableMgr::Init() {
    InitData();
    InitMsg();
}

void TurntableMgr::Clear() { ClearMsg(); }

void TurntableMgr::InitData() {
    // emplace leaves an existing key alone, so without this a second Init would keep the old
    // amounts.
    rewardDic.clear();
    // Gold amounts are placeholders until the first re-roll, which start-up makes at once.
    const double diamonds[] = {10, 20, 30, 10};
    for (int slot = 0; slot < SLOT_COUNT; ++slot) {
        // Even slots hold diamonds, indexed by half the slot number: slot 4 takes diamonds[2] =
        // 30, slot 5 is gold.
        if (slot % 2 == 0)
            rewardDic.emplace(slot, TurntableItem(slot, TurnbableRewardType::Diamond, diamonds[slot / 2]));
        else
            rewardDic.emplace(slot, TurntableItem(slot, TurnbableRewardType::Coin, 500));
    }
}

const MessageTable<TurntableMgr> TurntableMgr::messages{
    {SendType::CheckOffline, &TurntableMgr::OnOpenGame},
    {SendType::GradeChange, &TurntableMgr::OnGradeChange},
};

void TurntableMgr::InitMsg() { messages.RegisterAll(this); }

void TurntableMgr::ClearMsg() { messages.UnregisterAll(this); }

std::vector<TurntableItem> TurntableMgr::GetTurntableItems() const {
    std::vector<TurntableItem> items;
    items.reserve(rewardDic.size());
    for (const auto& [slot, item] : rewardDic) items.push_back(item);
    return items;
}

void TurntableMgr::RefreshCoin() {
    // The rate is read once, so all gold slots scale from the same value: a rate of 1000 gives
    // amounts between 800 and 1500.
    const double earn = OfflineMgr::Instance().GetEarn();
    for (auto& [slot, item] : rewardDic) {
        if (item.Type() != TurnbableRewardType::Coin) continue;
        item.SetCoin(earn * Random::Range(MIN_COIN_FACTOR, MAX_COIN_FACTOR));
    }
}

void TurntableMgr::OnOpenGame(const Payload&) { RefreshCoin(); }

void TurntableMgr::OnGradeChange(const Payload&) { RefreshCoin(); }

}  // namespace sp
