#pragma once

#include "tables/D2TableMgr.h"
#include "tables/TableValue.h"

#include "core/LocalAssetMgr.h"
#include "core/Singleton.h"
#include "platform/log/Log.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace sp {

// Loads tables into the row maps of their row classes.
template <typename T>
class BaseRefDataMgr : public Singleton<T> {
public:
    // Table loads started and not yet finished.
    inline static int pendings = 0;

    // Asks for the table of row class TValue and fills the map when its text arrives. Assets are
    // delivered at once, so pendings is back down when this returns; a waiting loader only has to
    // wait while pendings > 0.
    template <typename TKey, typename TValue>
    static void RequestTable(std::map<TKey, std::unique_ptr<TValue>>& map) {
        ++pendings;
        const std::string name = D2TableMgr::TableName<TValue>();
        LocalAssetMgr::Instance().Load_RefData(name, [&map, &name](const std::string* text) {
            const auto tableInfo = D2TableMgr::LoadTable(name, text, 2, 3);
            if (D2TableMgr::LoadByTable(map, tableInfo)) --pendings;
        });
    }

    template <typename TKey, typename TValue>
    static void LoadGeneric(std::map<TKey, std::unique_ptr<TValue>>& map) {
        Log::Info("LoadTable:<{0}> start ...", D2TableMgr::TableName<TValue>());
        RequestTable(map);
    }

    // Converts one text to a typed value; a failure is logged and gives nothing.
    template <typename V>
    static std::optional<V> ParseValue(std::string_view value) {
        return TableValue::ParseLogged<V>(value);
    }
};

}  // namespace sp
