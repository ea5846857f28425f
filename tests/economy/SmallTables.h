#pragma once

#include "tables/RefOffLine.h"
#include "tables/RefSign.h"

#include <memory>
#include <vector>

namespace sp::test {

// Puts rows into the offline table for one test and empties it afterwards.
class OfflineTable {
public:
    // multiples[k] is the multiplier of hour k away (the last row covers every later hour).
    explicit OfflineTable(const std::vector<int>& multiples) {
        RefOffLine::cacheMap.clear();
        for (int k = 0; k < static_cast<int>(multiples.size()); ++k) {
            auto row = std::make_unique<RefOffLine>();
            row->MinTime = k;
            row->MaxTime = k + 1;
            row->Multiple = multiples[static_cast<std::size_t>(k)];
            RefOffLine::cacheMap.emplace(k, std::move(row));
        }
    }
    ~OfflineTable() { RefOffLine::cacheMap.clear(); }
    OfflineTable(const OfflineTable&) = delete;
    OfflineTable& operator=(const OfflineTable&) = delete;
};

struct SignRow {
    int day;
    SignRewardType type;
    int amount;
};

// Puts rows into the sign-in table for one test and empties it afterwards.
class SignTable {
public:
    explicit SignTable(const std::vector<SignRow>& rows) {
        RefSign::cacheMap.clear();
        for (const SignRow& r : rows) {
            auto row = std::make_unique<RefSign>();
            row->Day = r.day;
            row->RewardType = r.type;
            row->RewardNum = r.amount;
            RefSign::cacheMap.emplace(r.day, std::move(row));
        }
    }
    ~SignTable() { RefSign::cacheMap.clear(); }
    SignTable(const SignTable&) = delete;
    SignTable& operator=(const SignTable&) = delete;
};

// Seven days: gold on odd days, diamonds on even days, day d paying 100 x d.
inline std::vector<SignRow> WeekRows() {
    std::vector<SignRow> rows;
    for (int d = 1; d <= 7; ++d)
        rows.push_back({d, d % 2 ? SignRewardType::Coin : SignRewardType::Diamond, 100 * d});
    return rows;
}

}  // namespace sp::test
