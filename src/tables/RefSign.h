/*
 * Defines the sign-in reward row, keyed by Day, and the reward names its cells may hold.
 */
#pragma once

#include "tables/EnumName.h"
#include "tables/RefTable.h"

#include <array>
#include <string_view>
#include <utility>

namespace sp {

enum class SignRewardType { Coin = 0, Diamond = 1 };

template <>
struct EnumNames<SignRewardType> {
    static constexpr std::array<std::pair<std::string_view, SignRewardType>, 2> members{
        {{"Coin", SignRewardType::Coin}, {"Diamond", SignRewardType::Diamond}}};
};

// The reward of one sign-in day.
class RefSign : public RefTable<RefSign, int> {
public:
    int Day = 0;
    SignRewardType RewardType = SignRewardType::Coin;
    int RewardNum = 0;

    std::string GetFirstKeyName() const override { return "Day"; }
    void LoadByLine(const ColumnMap& columns, int lineNumber) override {
        // Has to come first: the getters below read from the row that this call sets.
        RefBase::LoadByLine(columns, lineNumber);
        Day = GetInt("Day");
        // Letter case is ignored, so "diamond" gives Diamond. An absent column throws, unlike the
        // int columns, which fall back to 0.
        RewardType = GetEnum<SignRewardType>("RewardType");
        RewardNum = GetInt("RewardNum");
    }
};

}  // namespace sp
