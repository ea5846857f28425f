/*
 * Builds the JSON report of a headless run by reading the game's managers where they stand;
 * nothing is advanced or saved here. BuildHeadlessReport writes the run's own counters, the
 * wallet, the level and one entry per world, then hands the same object to AddEconomy for offline
 * gold, boosts, characters and advertisements. Since values are read live, the caller has to build
 * the report before the scene is reset. Keys come out in alphabetical order, as nlohmann::json
 * keeps objects sorted, so the order of the assignments does not shape the output.
 */
#include "app/HeadlessReport.h"

#include "app/BuildInfo.h"
#include "core/SocialSdkMgr.h"
#include "economy/CurrencyMgr.h"
#include "economy/DataMgr.h"
#include "economy/FacilityMgr.h"
#include "economy/GradeMgr.h"
#include "economy/GuideMgr.h"
#include "economy/MapMgr.h"
#include "park/CustomerMgr.h"
#include "economy/OfflineMgr.h"
#include "economy/OrnamentsMgr.h"
#include "economy/RewardMgr.h"
#include "economy/RoleMgr.h"
#include "economy/SignMgr.h"
#include "services/AdManager.h"
#include "ui/WindowMgr.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>

namespace sp {

namespace {

// Only managers that the run created are read; a run of 0 seconds never started the game.
void AddEconomy(nlohmann::json& report) {
    report["offline_offer"] = OfflineMgr::Exists() ? OfflineMgr::Instance().TotalMoney() : 0.0;
    // Started as an object so that a run without boosts prints {} and not null.
    nlohmann::json boosts = nlohmann::json::object();
    // A RewardTime below zero is reported as 0: -0.5 becomes 0, while 12.5 stays 12.5.
    if (RewardMgr::Exists())
        for (const auto& info : RewardMgr::Instance().RewardInfos())
            boosts[ToString(info->GetRewardType())] = std::max(0.0f, info->RewardTime());
    report["boosts"] = boosts;
    // Without a RoleMgr this falls back to the full COLD_TIME, not to 0 as the fields around it
    // do.
    report["box_seconds"] = RoleMgr::Exists() ? RoleMgr::Instance().OpenBoxTime() : RoleMgr::COLD_TIME;
    report["sign_day"] = SignMgr::Exists() ? SignMgr::Instance().SignDay() : 0;
    // An id without a RoleInfo gets no entry at all, so a reader must treat a missing key as "no
    // such role" and not as level 0. The ids are string keys and sort as text, "10" before "2".
    nlohmann::json characters = nlohmann::json::object();
    if (RoleMgr::Exists())
        for (int id = 0; id < RoleMgr::roleCount; ++id)
            if (const RoleInfo* role = RoleMgr::Instance().GetRoleInfo(id))
                characters[std::to_string(id)] = {{"level", role->Level()}, {"copies", role->CurExp()}};
    report["characters"] = characters;
    report["guides_completed"] = GuideMgr::Exists() ? GuideMgr::Instance().CompletedCount() : 0;
    const bool ads = AdManager::Exists();
    report["ads"] = {{"interstitials_shown", ads ? AdManager::Instance().InterstitialsShown() : 0},
                     {"rewarded_shown", ads ? AdManager::Instance().RewardedShown() : 0},
                     {"rewarded_completed", ads ? AdManager::Instance().RewardedCompleted() : 0}};
}

}  // namespace

nlohmann::json BuildHeadlessReport(const RunStats& stats) {
    nlohmann::json report;
    report["version"] = BuildInfo::Version();
    report["commit"] = BuildInfo::Commit();
    report["seconds"] = stats.seconds;
    report["frames"] = stats.frames;
    report["wall_seconds"] = stats.wallSeconds;
    report["presses"] = {{"hit", stats.pressesHit}, {"missed", stats.pressesMissed}};
    // Sent counts what the game handed to the log; switched off, the log keeps none of it.
    const bool social = SocialSdkMgr::Exists();
    report["events"] = {{"enabled", stats.analytics},
                        {"sent", social ? SocialSdkMgr::Instance().SentCount() : 0},
                        {"held", social ? SocialSdkMgr::Instance().HeldCount() : 0}};
    // Added to the object assigned just above, so it must come after it. The key is absent, not
    // null, when no file was written.
    if (stats.eventsFile) report["events"]["file"] = stats.eventsFile->string();
    // The empty vector makes this [] when there is no WindowMgr, so the field is an array in
    // either case.
    report["open_windows"] = WindowMgr::Exists() ? WindowMgr::Instance().OpenBottomToTop() : std::vector<std::string>{};
    const CurrencyMgr& wallet = CurrencyMgr::Instance();
    report["gold"] = wallet.Gold();
    report["diamond"] = wallet.Diamond();
    report["level"] = GradeMgr::Instance().CurGrade();
    report["exp"] = GradeMgr::Instance().CurExp();
    const MapMgr& maps = MapMgr::Instance();
    report["current_world"] = maps.CurrentMapId();
    const CustomerMgr& visitors = CustomerMgr::Instance();
    report["active_visitors"] = visitors.ActiveVisitors();
    // Ornaments by their item name in that world, facilities by their key.
    auto levels = [](const UpgradeList& items, bool byName) {
        // Keys must be unique within one list: two items that share a name would leave only the
        // level of the later one.
        nlohmann::json out = nlohmann::json::object();
        for (const auto& [key, item] : items) out[byName ? item->name() : key] = item->level();
        return out;
    };
    nlohmann::json worlds = nlohmann::json::array();
    for (const auto& map : maps.GetMapDataList()) {
        // The ticket, lift and customers items are dereferenced below, so each listed map needs
        // all three set.
        const Datas& datas = DataMgr::Instance().GetDatasFromScene(map->MapId());
        // A braced list of pairs that each start with a string becomes a JSON object, so every
        // world is one object in the array.
        worlds.push_back({{"id", map->MapId()},
                          {"name", map->MapName()},
                          {"state", std::string(MapStateName(map->State()))},
                          {"cache", wallet.GetCacheMoney(map->MapId())},
                          {"ticket_level", datas.ticketData->Level()},
                          {"lift_level", datas.liftData->Level()},
                          {"seats_level", datas.customersData->Level()},
                          {"ornaments", levels(OrnamentsMgr::Instance().GetUpgradeData(map->MapId()), true)},
                          {"facilities", levels(FacilityMgr::Instance().GetUpgradeData(map->MapId()), false)},
                          {"visitors_paid", visitors.VisitorsPaid(map->MapId())},
                          {"gold_earned", visitors.GoldEarned(map->MapId())}});
    }
    report["worlds"] = worlds;
    AddEconomy(report);
    return report;
}

}  // namespace sp
