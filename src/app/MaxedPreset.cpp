#include "app/MaxedPreset.h"

#include "core/LocalSave.h"
#include "core/SingletonRegistry.h"
#include "economy/BaseData.h"
#include "economy/DataMgr.h"
#include "economy/FacilityMgr.h"
#include "economy/MapData.h"
#include "economy/MapMgr.h"
#include "economy/OrnamentsMgr.h"
#include "economy/UpgradeData.h"
#include "platform/scene/Scene.h"
#include "tables/RefDataMgr.h"

namespace sp {

namespace {
void MaxOut(const UpgradeList& items) {
    for (const auto& [key, item] : items) item->SetLevel(item->maxLevel());
}
}  // namespace

void ApplyMaxedPreset(KeyValueStore& store) {
    // Only the data managers are needed: the levels and states live in them, and the park scene,
    // which only shows them, is built once, by the real run.
    LocalSave::SetStore(&store);
    RefDataMgr::Instance().LoadAll();
    MapMgr::Instance().Init();
    DataMgr::Instance().Init();
    OrnamentsMgr::Instance().InitData();
    FacilityMgr::Instance().InitData();

    MapMgr& maps = MapMgr::Instance();
    for (const auto& map : maps.GetMapDataList())
        if (map->State() != MapState::InUse) map->SetState(MapState::Unlock);
    for (const Datas& datas : DataMgr::Instance().GetDatasList()) {
        for (BaseData* item : {datas.liftData, datas.ticketData, datas.customersData})
            if (item) item->SetLevel(item->MaxLevel());
    }
    for (int w = 0; w < maps.GetMapCount(); ++w) {
        MaxOut(OrnamentsMgr::Instance().GetUpgradeData(w));
        MaxOut(FacilityMgr::Instance().GetUpgradeData(w));
    }
    store.EndFrame();

    // The real run starts from nothing but the store.
    Scene::Get().Reset();
    SingletonRegistry::ResetAll();
    RefDataMgr::ClearTables();
    LocalSave::SetStore(nullptr);
}

}  // namespace sp
