#pragma once

#include "tables/BaseRefDataMgr.h"

#include <cstddef>
#include <string>

namespace sp {

// The game's reference tables. They are loaded one after the other, in a fixed order, before any
// manager starts, and stay read-only afterwards.
class RefDataMgr : public BaseRefDataMgr<RefDataMgr> {
public:
    void InitBasic() {}

    // The six tables in loading order: sign, shop, task, units, offline, language.
    std::size_t TableCount() const;
    std::string TableName(std::size_t index) const;
    // One loading step: requests table `index` and fills its row map (no start line is logged;
    // the table logs "LoadTable:<name> end !!! cnt:<rows>" when it is in).
    void LoadTable(std::size_t index);
    // Every table in order, between "RefDataMgr Init Start!!!" and "RefDataMgr Init End!!!".
    void LoadAll();

    // Empties every row map (a fresh run in tests).
    static void ClearTables();
};

}  // namespace sp
