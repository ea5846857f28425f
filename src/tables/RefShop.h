/*
 * Defines the shop row, keyed by ItemId, and the unlock names its cells may hold. Loading fills
 * the fields through the base getters, with the unlock name resolved by the member list.
 */
#pragma once

#include "tables/EnumName.h"
#include "tables/RefTable.h"

#include <array>
#include <string>
#include <string_view>
#include <utility>

namespace sp {

enum class UnLockType { None = 0, Gold = 1, Task = 2 };

template <>
struct EnumNames<UnLockType> {
    static constexpr std::array<std::pair<std::string_view, UnLockType>, 3> members{
        {{"None", UnLockType::None}, {"Gold", UnLockType::Gold}, {"Task", UnLockType::Task}}};
};

// A shop item and how it unlocks. Loaded with the other tables; no feature reads it yet.
class RefShop : public RefTable<RefShop, int> {
public:
    int ItemId = 0;
    // The field hides the enumeration of the same name inside the class, hence the sp:: qualifier.
    sp::UnLockType UnLockType = sp::UnLockType::None;
    int Param = 0;
    std::string Desc;

    std::string GetFirstKeyName() const override { return "ItemId"; }
    void LoadByLine(const ColumnMap& columns, int lineNumber) override {
        RefBase::LoadByLine(columns, lineNumber);
        ItemId = GetInt("ItemId");
        // An empty cell gives None; an unknown name throws, so the row is not stored.
        UnLockType = GetEnum<sp::UnLockType>("UnLockType");
        Param = GetInt("Param");
        Desc = GetString("Desc");
    }
};

}  // namespace sp
