/*
 * Creates the lift, ticket and seat items of each world and hands them out by world index. The
 * items vector owns them, and datasList holds plain pointers into it.
 */
#include "economy/DataMgr.h"

#include "economy/CustomersData.h"
#include "economy/LiftData.h"
#include "economy/MapMgr.h"
#include "economy/TicketData.h"
#include "platform/log/Log.h"

namespace sp {

void DataMgr::Init() {
    InitDataInfoList();
    InitMsg();
}

void DataMgr::InitDataInfoList() {
    items.clear();
    datasList.clear();
    const int count = MapMgr::Instance().GetMapCount();
    for (int world = 0; world < count; ++world) {
        Datas datas;
        // Growing items moves only the unique_ptrs, so the raw pointers kept in datas stay valid.
        datas.liftData = items.emplace_back(std::make_unique<LiftData>(world)).get();
        datas.ticketData = items.emplace_back(std::make_unique<TicketData>(world)).get();
        datas.customersData = items.emplace_back(std::make_unique<CustomersData>(world)).get();
        datasList.push_back(datas);
    }
}

const Datas& DataMgr::GetCurrentDatas() const { return GetDatasFromScene(MapMgr::Instance().CurrentMapId()); }

const Datas& DataMgr::GetDatasFromScene(int sceneID) const {
    // Static, so the returned reference outlives the call; its three pointers are null and callers
    // must test them.
    static const Datas none;
    if (sceneID < 0 || sceneID >= static_cast<int>(datasList.size())) {
        Log::Error("can not find datas of scene {}", sceneID);
        return none;
    }
    return datasList[sceneID];
}

}  // namespace sp
