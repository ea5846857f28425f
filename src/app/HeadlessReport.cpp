#include "app/HeadlessReport.h"

#include "economy/CurrencyMgr.h"
#include "economy/DataMgr.h"
#include "economy/GradeMgr.h"
#include "economy/MapMgr.h"

namespace sp {

nlohmann::json BuildHeadlessReport(const RunStats& stats) {
    nlohmann::json report;
    report["seconds"] = stats.seconds;
    report["frames"] = stats.frames;
    report["wall_seconds"] = stats.wallSeconds;

    const CurrencyMgr& wallet = CurrencyMgr::Instance();
    report["gold"] = wallet.Gold();
    report["diamond"] = wallet.Diamond();
    report["level"] = GradeMgr::Instance().CurGrade();
    report["exp"] = GradeMgr::Instance().CurExp();
    const MapMgr& maps = MapMgr::Instance();
    report["current_world"] = maps.CurrentMapId();
    nlohmann::json worlds = nlohmann::json::array();
    for (const auto& map : maps.GetMapDataList()) {
        const Datas& datas = DataMgr::Instance().GetDatasFromScene(map->MapId());
        worlds.push_back({{"id", map->MapId()},
                          {"name", map->MapName()},
                          {"state", std::string(MapStateName(map->State()))},
                          {"cache", wallet.GetCacheMoney(map->MapId())},
                          {"ticket_level", datas.ticketData->Level()},
                          {"lift_level", datas.liftData->Level()},
                          {"seats_level", datas.customersData->Level()}});
    }
    report["worlds"] = worlds;
    return report;
}

}  // namespace sp
