#pragma once

#include "tables/EnumName.h"
#include "tables/TableValue.h"

#include "platform/log/Log.h"

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace sp {

// Field name to cell text of one table row.
using ColumnMap = std::map<std::string, std::string, std::less<>>;

// Raised while a row is read when the row cannot be stored (a missing or unknown enumeration
// cell); the loader reports the row and goes on with the next one.
class RefRowError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One row of a reference table. A row class reads its own columns by name in LoadByLine through
// the typed getters, which all look at the row being loaded.
class RefBase {
public:
    virtual ~RefBase() = default;

    // The row's number as counted by the loader (first data row = 3).
    int line = 0;

    virtual std::string GetFirstKeyName() const { return "refbase"; }
    // Subclasses call this first, then read their columns.
    virtual void LoadByLine(const ColumnMap& columns, int lineNumber);
    static void ClearData() { lineValue = nullptr; }

    // Converts a text without catching: a bad text throws std::invalid_argument.
    template <typename T>
    static std::optional<T> ParseValue(std::string_view value) {
        return TableValue::Parse<T>(value);
    }

protected:
    int GetInt(std::string_view key) const;
    float GetFloat(std::string_view key) const;
    bool GetBool(std::string_view key) const;
    std::string GetString(std::string_view key) const;

    template <NamedEnum E>
    E GetEnum(std::string_view key) const {
        const std::string* cell = Cell(key);
        if (!cell) {
            LogColumnError(key, "");
            throw RefRowError("missing column " + std::string(key));
        }
        if (cell->empty()) return E{};
        if (auto value = EnumFromName<E>(*cell)) return *value;
        throw RefRowError("unknown " + TableValue::TypeLabel<E>() + " member " + *cell);
    }

    template <typename T>
    std::vector<T> GetList(std::string_view key) const {
        const std::string* cell = Cell(key);
        if (!cell) {
            LogColumnError(key, "");
            return {};
        }
        return SplitList<T>(*cell, ';', key);
    }

    template <typename T>
    std::vector<T> GetList(std::string_view text, char separator) const {
        return SplitList<T>(text, separator, {});
    }

    // The column error of this row: the row class, the line, the column and the cell text.
    void LogColumnError(std::string_view key, std::string_view cellText) const;

private:
    // The column map of the row being loaded; one row is loaded at a time.
    inline static const ColumnMap* lineValue = nullptr;

    const std::string* Cell(std::string_view key) const;

    template <typename T>
    std::vector<T> SplitList(std::string_view text, char separator, std::string_view key) const;
};

template <typename T>
std::vector<T> RefBase::SplitList(std::string_view text, char separator, std::string_view key) const {
    std::vector<T> list;
    if (text.empty()) return list;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        const std::string_view piece = text.substr(start, end == std::string_view::npos ? text.npos : end - start);
        if (auto value = TableValue::ParseLogged<T>(piece)) list.push_back(std::move(*value));
        else if (!key.empty()) LogColumnError(key, text);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return list;
}

}  // namespace sp
