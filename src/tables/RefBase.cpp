/*
 * Reads the cells of the row being loaded by column name and converts them for the row classes.
 * LoadByLine points the shared static map pointer at the row, so it must run before a getter. A
 * getter logs an absent column and returns a zero value, false or empty text.
 */
#include "tables/RefBase.h"

#include "core/TypeName.h"

#include <typeinfo>

namespace sp {

void RefBase::LoadByLine(const ColumnMap& columns, int lineNumber) {
    // Only the address is kept, so the map has to outlive the getter calls.
    lineValue = &columns;
    line = lineNumber;
}

const std::string* RefBase::Cell(std::string_view key) const {
    if (!lineValue) return nullptr;
    const auto it = lineValue->find(key);
    return it == lineValue->end() ? nullptr : &it->second;
}

void RefBase::LogColumnError(std::string_view key, std::string_view cellText) const {
    Log::Error("表\"{0}\"：第{1}行第{2}列数据填写错误: {3}", FullTypeName(typeid(*this)), line, key, cellText);
}

int RefBase::GetInt(std::string_view key) const {
    const std::string* cell = Cell(key);
    if (!cell) {
        LogColumnError(key, "");
        return 0;
    }
    // A present cell that is no whole int, such as "1.5", gives 0 without a log.
    return TableValue::ParseInt(*cell).value_or(0);
}

float RefBase::GetFloat(std::string_view key) const {
    const std::string* cell = Cell(key);
    if (!cell) {
        LogColumnError(key, "");
        return 0;
    }
    return TableValue::ParseFloat(*cell).value_or(0.0f);
}

bool RefBase::GetBool(std::string_view key) const {
    const std::string* cell = Cell(key);
    if (!cell) {
        LogColumnError(key, "");
        return false;
    }
    // An empty cell means false and is not logged.
    if (cell->empty()) return false;
    if (auto value = TableValue::ParseBool(*cell)) return *value;
    LogColumnError(key, *cell);
    return false;
}

std::string RefBase::GetString(std::string_view key) const {
    const std::string* cell = Cell(key);
    if (!cell) {
        LogColumnError(key, "");
        return "";
    }
    return std::string(TableValue::Trim(*cell));
}

}  // namespace sp
