/*
 * Turns tab-separated text into rows, each a first cell paired with a map from field name to cell
 * text. One line supplies the field names and has to come before the content. A missing text or
 * header gives an empty result, while a bad row is logged and skipped so the rest still loads.
 */
#include "tables/D2TableMgr.h"

#include <unordered_set>

namespace sp {

namespace {
// Empty parts are kept, so cells stay aligned with their columns: "a", tab, tab, "b" gives three
// parts. The views point into the given text, which must outlive them.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        if (end == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}
}  // namespace

D2TableMgr::TableInfo D2TableMgr::LoadTable(std::string_view assetName, const std::string* assetText,
                                            int fieldLine, int contentLine) {
    if (!assetText) return {};
    return LoadTableByText(assetName, *assetText, fieldLine, contentLine);
}

D2TableMgr::TableInfo D2TableMgr::LoadTableByText(std::string_view tableName, std::string_view tableText,
                                                  int fieldLine, int contentLine) {
    TableInfo result;
    std::vector<std::string_view> lines;
    for (const auto piece : Split(tableText, '\n'))
        if (!piece.empty()) lines.push_back(piece);

    std::vector<std::string> fields;
    bool haveHeader = false;
    std::unordered_set<std::string> firstCells;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int n = static_cast<int>(i) + 1;
        const std::string_view line = lines[i];
        if (TableValue::Trim(line).empty()) continue;
        if (n == fieldLine) {
            for (const auto name : Split(line, '\t')) fields.emplace_back(TableValue::Trim(name));
            // Spreadsheet exports often end the header with a tab; that is not a field.
            while (!fields.empty() && fields.back().empty()) fields.pop_back();
            if (fields.empty()) {
                Log::Error("ParseTable fieldCnt <= 0, name:{0}", tableName);
                return result;
            }
            haveHeader = true;
            continue;
        }
        if (n < contentLine) continue;
        if (!haveHeader) {
            Log::Error("ParseTable fieldCnt null(fieldLine: {0}), name: {1}", fieldLine, tableName);
            return result;
        }
        const auto cells = Split(line, '\t');
        if (cells.size() < 2 && fields.size() > cells.size()) {
            Log::Error("这是一个空行,表:{0} , 行:{1}", tableName, n);
            continue;
        }
        std::string firstCell(cells.front());
        // The first row with a given first cell wins. The comparison uses the untrimmed cell, so a
        // trailing space makes a different key.
        if (!firstCells.insert(firstCell).second) {
            Log::Error("ParseTable repeated first cell:{0}, name:{1}, line:{2}", firstCell, tableName, n);
            continue;
        }
        ColumnMap columns;
        // A short row gets empty text for its missing cells, and cells beyond the last field are
        // ignored.
        for (std::size_t f = 0; f < fields.size(); ++f)
            columns[fields[f]] = f < cells.size() ? std::string(TableValue::Trim(cells[f])) : std::string();
        result.emplace_back(std::move(firstCell), std::move(columns));
    }
    return result;
}

}  // namespace sp
