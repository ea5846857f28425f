#include "app/simulate/Bot.h"

#include "app/GameHost.h"
#include "core/Send.h"
#include "economy/BaseData.h"
#include "economy/DataMgr.h"
#include "economy/FacilityMgr.h"
#include "economy/GradeMgr.h"
#include "economy/MapMgr.h"
#include "economy/OfflineMgr.h"
#include "economy/OrnamentsMgr.h"
#include "economy/RewardMgr.h"
#include "economy/UpgradeData.h"
#include "economy/CurrencyMgr.h"
#include "ui/BonusTipWindow.h"
#include "ui/CollectWindow.h"
#include "ui/RewardItem.h"
#include "ui/WindowMgr.h"

#include <algorithm>

namespace sp {

namespace {

// A park data item pays at each big level; its gain per purchase is the rise still to come
// spread over the levels still to buy.
double ParkGain(const BaseData& item) {
    const double now = std::max(1e-6, static_cast<double>(item.GetAttribute()));
    const int left = std::max(1, item.MaxLevel() - item.Level());
    return (static_cast<double>(item.GetMaxAttribute()) - now) / left / now;
}

double UpgradeGain(const UpgradeData& item) {
    return item.EarnPerLevel() / 100.0 / std::max(1e-6, static_cast<double>(item.GetEarn()));
}

// Prices and earnings grow a millionfold from one world to the next.
constexpr double NEXT_WORLD_GAIN = 1e6;

}  // namespace

std::vector<Purchase> Bot::Affordable() const {
    std::vector<Purchase> out;
    const double gold = CurrencyMgr::Instance().Gold();
    MapMgr& maps = MapMgr::Instance();
    const int world = maps.CurrentMapId();
    const Datas& datas = DataMgr::Instance().GetDatasFromScene(world);
    for (BaseData* item : {datas.ticketData, datas.liftData, datas.customersData}) {
        if (!item || !item->CanUpgrade()) continue;
        out.push_back({"park", item->Key(), item->GetCost(), ParkGain(*item), [item] { item->TryUpgrade(); }});
    }
    auto addUpgrades = [&](const UpgradeList& items, const char* kind) {
        for (const auto& [key, item] : items) {
            if (!item->CanUpgrade()) continue;
            UpgradeData* data = item.get();
            out.push_back({kind, data->name(), data->GetCost(), UpgradeGain(*data), [data] { data->TryUpgrade(); }});
        }
    };
    addUpgrades(OrnamentsMgr::Instance().GetUpgradeData(world), "ornament");
    addUpgrades(FacilityMgr::Instance().GetUpgradeData(world), "facility");
    // The first world not yet open (one that may be bought is no longer "locked").
    int next = 0;
    while (next < maps.GetMapCount() && maps.IsMapUnLocked(next)) ++next;
    if (next < maps.GetMapCount() && maps.CanUnlockMap(next) && maps.GetMapUnlockCost(next) <= gold) {
        GameHost* game = &host;
        out.push_back({"world", maps.GetMapName(next), maps.GetMapUnlockCost(next), NEXT_WORLD_GAIN,
                       [game, next] {
                           // A new world is played at once, as the unlock notice offers.
                           if (MapMgr::Instance().TryUnlockMap(next)) game->ChooseWorld(next);
                       }});
    }
    return out;
}

bool Bot::Buy(const Purchase& purchase) {
    CurrencyMgr& wallet = CurrencyMgr::Instance();
    if (wallet.Gold() < purchase.cost) return false;
    const double before = wallet.Gold();
    purchase.buy();
    const double paid = before - wallet.Gold();
    if (paid <= 0) return false;
    spent += paid;
    ++purchases;
    ++byKind[purchase.kind];
    return true;
}

void Bot::TakeLevelUp() {
    if (!GradeMgr::Instance().CanGradeUp() || WindowMgr::Instance().IsOpen("CollectWindow")) return;
    Send::SendMsg(SendType::OpenLevelCollect);
}

double Bot::AnswerCollect(bool withVideo) {
    if (!WindowMgr::Instance().IsOpen("CollectWindow")) return 0;
    CollectWindow* window = CollectWindow::Instance();
    if (!window) return 0;
    const bool offline = window->GetCollectType() == CollectType::Offline;
    const double before = CurrencyMgr::Instance().Gold();
    if (withVideo && window->GetCollectType() != CollectType::RewardCoin) {
        window->OnCollect();
    }
    if (WindowMgr::Instance().IsOpen("CollectWindow")) window->OnBtnCloseClick();
    const double gained = CurrencyMgr::Instance().Gold() - before;
    if (offline) {
        ++offlineCollections;
        offlineGold += gained;
        return gained;
    }
    return 0;
}

void Bot::TakeOffers() {
    if (!RewardItem::Exists()) return;
    RewardItem& bar = RewardItem::Instance();
    // A short boost offer opens its tip window, whose button plays the video.
    auto boost = [this](bool shown, void (RewardItem::*press)(), RewardItem& item) {
        if (!shown) return;
        (item.*press)();
        if (WindowMgr::Instance().IsOpen("BonusTipWindow")) {
            if (BonusTipWindow* tip = BonusTipWindow::Instance()) tip->OnbtnCollectClick();
        }
    };
    boost(bar.IsShowDoubleMoney(), &RewardItem::OnBtnMoneyDoubleClick, bar);
    boost(bar.IsShowDoubleSpeed(), &RewardItem::OnBtnSpeedDoubleClick, bar);
    boost(bar.IsShowDoubleExp(), &RewardItem::OnBtnExpDoubleClick, bar);
    if (bar.IsShowDoubleMoneyLong()) bar.OnBtnMoneyDoubleLongClick();
    // The flying ring's video opens a collect window with its gift.
    if (bar.IsShowRing()) {
        bar.OnBtnRingClick();
        AnswerCollect(true);
    }
}

}  // namespace sp
