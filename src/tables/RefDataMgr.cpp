/*
 * Runs load, name and clear operations over a fixed list of row classes. Each class is reduced to
 * three function pointers, so the rest of the code handles tables by index alone and LoadAll is
 * simply every LoadTable step in turn.
 */
#include "tables/RefDataMgr.h"

#include "tables/RefLanguage.h"
#include "tables/RefOffLine.h"
#include "tables/RefShop.h"
#include "tables/RefSign.h"
#include "tables/RefTask.h"
#include "tables/RefUnits.h"

#include <array>
#include <stdexcept>

namespace sp {

namespace {
struct TableEntry {
    std::string (*name)();
    void (*load)();
    void (*clear)();
};

template <typename Row>
constexpr TableEntry Entry() {
    // The lambdas capture nothing, which lets them convert to plain function pointers in a
    // constant expression.
    return {[] { return D2TableMgr::TableName<Row>(); }, [] { RefDataMgr::RequestTable(Row::cacheMap); },
            [] { Row::cacheMap.clear(); }};
}

// The position here is the public index and the loading order.
constexpr std::array<TableEntry, 6> TABLES = {Entry<RefSign>(), Entry<RefShop>(), Entry<RefTask>(),
                                              Entry<RefUnits>(), Entry<RefOffLine>(), Entry<RefLanguage>()};

const TableEntry& At(std::size_t index) {
    // An index of 6 or more throws instead of reading past the array.
    if (index >= TABLES.size()) throw std::out_of_range("RefDataMgr has no table " + std::to_string(index));
    return TABLES[index];
}
}  // namespace

std::size_t RefDataMgr::TableCount() const { return TABLES.size(); }

std::string RefDataMgr::TableName(std::size_t index) const { return At(index).name(); }

void RefDataMgr::LoadTable(std::size_t index) { At(index).load(); }

void RefDataMgr::LoadAll() {
    Log::Info("RefDataMgr Init Start!!!");
    for (std::size_t i = 0; i < TABLES.size(); ++i) LoadTable(i);
    Log::Info("RefDataMgr Init End!!!");
}

void RefDataMgr::ClearTables() {
    for (const auto& table : TABLES) table.clear();
}

}  // namespace sp
