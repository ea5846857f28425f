#pragma once

#include "tables/RefTable.h"

namespace sp {

// An offline earnings bucket: row i is the multiplier paid for hour i away.
class RefOffLine : public RefTable<RefOffLine, int> {
public:
    int MinTime = 0;
    int MaxTime = 0;
    int Multiple = 0;

    std::string GetFirstKeyName() const override { return "MinTime"; }
    void LoadByLine(const ColumnMap& columns, int lineNumber) override {
        RefBase::LoadByLine(columns, lineNumber);
        MinTime = GetInt("MinTime");
        MaxTime = GetInt("MaxTime");
        Multiple = GetInt("Multiple");
    }
};

}  // namespace sp
