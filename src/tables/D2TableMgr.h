#pragma once

#include "tables/EnumName.h"
#include "tables/RefBase.h"
#include "tables/TableValue.h"

#include "core/TypeName.h"
#include "platform/log/Log.h"

#include <cctype>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sp {

// Parses tab-separated table texts and turns their rows into row objects.
class D2TableMgr {
public:
    // The rows of a table by their untrimmed first cell, in file order.
    using TableInfo = std::vector<std::pair<std::string, ColumnMap>>;

    // An absent asset (nullptr) gives an empty result.
    static TableInfo LoadTable(std::string_view assetName, const std::string* assetText, int fieldLine,
                               int contentLine);
    static TableInfo LoadTableByText(std::string_view tableName, std::string_view tableText, int fieldLine,
                                     int contentLine);

    // The table of a row class: its class name without the leading "Ref", lower-cased.
    template <typename TValue>
    static std::string TableName() {
        std::string name = ShortTypeName<TValue>().substr(3);
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return name;
    }

    template <typename TKey, typename TValue>
    static bool LoadByTable(std::map<TKey, std::unique_ptr<TValue>>& map, const TableInfo& tableInfo) {
        const std::string tableName = TableName<TValue>();
        int line = 3;
        for (const auto& [firstCell, columns] : tableInfo) {
            try {
                LoadGenericLineBySelf(map, columns, line);
            } catch (const std::exception&) {
                Log::Error("{0}表第{1}行解析错误 字段填写错误或是枚举不存在或是存在空行", tableName, line);
            }
            ++line;
        }
        Log::Info("LoadTable:<{0}> end !!! cnt:{1}", tableName, map.size());
        return true;
    }

    // Builds one row and stores it under its key; a later row with the same key replaces the
    // earlier one. Throws when the row cannot be read.
    template <typename TKey, typename TValue>
    static void LoadGenericLineBySelf(std::map<TKey, std::unique_ptr<TValue>>& map, const ColumnMap& columns,
                                      int line) {
        auto row = std::make_unique<TValue>();
        const auto keyCell = columns.find(row->GetFirstKeyName());
        const std::string* keyText = keyCell == columns.end() ? nullptr : &keyCell->second;
        TKey key = ParseKey<TKey>(keyText);
        struct ClearOnExit {
            ~ClearOnExit() { RefBase::ClearData(); }
        } clear;
        row->LoadByLine(columns, line);
        map.insert_or_assign(std::move(key), std::move(row));
    }

private:
    template <typename TKey>
    static TKey ParseKey(const std::string* text) {
        if constexpr (std::is_same_v<TKey, int>) {
            return text ? TableValue::ParseInt(*text).value_or(0) : 0;
        } else if constexpr (std::is_same_v<TKey, std::string>) {
            if (!text) throw RefRowError("missing key column");
            return *text;
        } else {
            static_assert(NamedEnum<TKey>, "table keys are int, text or a named enumeration");
            if (!text) throw RefRowError("missing key column");
            if (auto value = EnumFromName<TKey>(*text)) return *value;
            throw RefRowError("unknown key " + *text);
        }
    }
};

}  // namespace sp
