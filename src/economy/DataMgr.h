#pragma once

#include "core/Singleton.h"
#include "economy/BaseData.h"
#include "economy/Datas.h"

#include <memory>
#include <vector>

namespace sp {

// Holds the three park data items of every world for the whole run.
class DataMgr : public Singleton<DataMgr> {
public:
    static constexpr int DATA_COUNT = 3;

    // Builds one set per world counted by MapMgr, so it runs after MapMgr::Init.
    void Init();
    void InitMsg() {}
    void Clear() {}
    void ClearMsg() {}

    const Datas& GetCurrentDatas() const;
    // The items of a world; a world index out of range logs an error and gives an empty set.
    const Datas& GetDatasFromScene(int sceneID) const;
    const std::vector<Datas>& GetDatasList() const { return datasList; }

private:
    void InitDataInfoList();

    std::vector<std::unique_ptr<BaseData>> items;
    std::vector<Datas> datasList;
};

}  // namespace sp
