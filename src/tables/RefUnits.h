#pragma once

#include "tables/RefTable.h"

#include <string>

namespace sp {

// A number-unit suffix: row k names the unit of 1000^(k+1) ("K" for thousands).
class RefUnits : public RefTable<RefUnits, int> {
public:
    int UnitsID = 0;
    std::string Part;

    std::string GetFirstKeyName() const override { return "UnitsID"; }
    void LoadByLine(const ColumnMap& columns, int lineNumber) override {
        RefBase::LoadByLine(columns, lineNumber);
        UnitsID = GetInt("UnitsID");
        Part = GetString("Part");
    }
};

}  // namespace sp
