#include "core/SaveKeys.h"

#include "app/MaxedPreset.h"
#include "economy/DataMgr.h"
#include "economy/FacilityMgr.h"
#include "economy/GradeMgr.h"
#include "economy/OrnamentsMgr.h"
#include "economy/UpgradeData.h"
#include "platform/store/MemoryStore.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <cmath>

namespace sp {
namespace {

TEST(SaveKeysTest, KeysAreFoundByTheirFixedStartAndANumberInRange) {
    struct Case {
        const char* key;
        bool known;
        SaveKeyType type = SaveKeyType::Int;
        double max = 0;
    };
    const Case cases[] = {
        {"Price_Level0", true, SaveKeyType::Int, 80},
        {"Seat_Data_Level6", true, SaveKeyType::Int, 79},
        {"Price_Level7", false},
        {"Price_Level01", false},
        {"Price_Level", false},
        {"Price_Level-1", false},
        {"Fish_LevelPool Decoration3", true, SaveKeyType::Int, 3},
        {"Fish_LevelTicket Station0", true, SaveKeyType::Int, 10},
        {"Fish_LevelNothing0", false},
        {"Doll_Level7", true, SaveKeyType::Int, INFINITY},
        {"Doll_Level8", false},
        {"GuideKey16", true, SaveKeyType::Bool, 1},
        {"TimeKey3", true, SaveKeyType::Long, INFINITY},
        {"GuideKey17", false},
        {"RewardEarn", true, SaveKeyType::Float, 1200},
        {"RewardEarnTimes", true, SaveKeyType::Int, INFINITY},
        {"Gold", true, SaveKeyType::Double, INFINITY},
        {"Gold0", false},
        {"gold", false},
        {"lastSignDateKey", true, SaveKeyType::Date},
    };
    for (const Case& c : cases) {
        const SaveKeyRule* rule = SaveKeys::Find(c.key);
        ASSERT_EQ(rule != nullptr, c.known) << c.key;
        if (!rule) continue;
        EXPECT_EQ(rule->type, c.type) << c.key;
        if (c.type != SaveKeyType::Date) {
            EXPECT_EQ(rule->max, c.max) << c.key;
        }
    }
}

// The table and the game must agree: a save the game wrote itself for a player at the top of
// everything holds only keys of the table, of their kind, none of them needing a repair.
TEST(SaveKeysTest, EveryKeyTheGameWritesIsInTheTableAndSound) {
    MemoryStore maxed;
    ApplyMaxedPreset(maxed);
    GameHarness::Options options;
    options.savedValues = maxed.Entries();
    GameHarness game(options);
    game.Boot();
    game.AdvanceSeconds(5);
    game.Restart();

    for (const char* key : {"Seat_Data_Level6", "Fish_LevelLight6", "Fish_LevelQueue6", "Grade", "CATCH_TIME"})
        EXPECT_TRUE(game.Store().Has(key)) << key;
    const auto entries = game.Store().Entries();
    for (const auto& [key, value] : entries) {
        const SaveKeyRule* rule = SaveKeys::Find(key);
        ASSERT_NE(rule, nullptr) << key;
        EXPECT_EQ(SaveKeys::Problem(*rule, value), std::nullopt) << key;
    }
    // Neither a repair nor a key read without a rule.
    for (const LogRecord& record : game.Logs().Records()) {
        EXPECT_EQ(record.text.find("out of range"), std::string::npos) << record.text;
        EXPECT_EQ(record.text.find("no rule"), std::string::npos) << record.text;
    }

    // Each level's bound is the item's own top level.
    for (const Datas& datas : DataMgr::Instance().GetDatasList())
        for (const BaseData* item : {datas.liftData, datas.ticketData, datas.customersData}) {
            const std::string key = item->Key() + std::to_string(item->SceneId());
            EXPECT_EQ(SaveKeys::Find(key)->max, item->MaxLevel()) << key;
        }
    for (int world = 0; world < 7; ++world)
        for (const UpgradeList* items :
             {&OrnamentsMgr::Instance().GetUpgradeData(world), &FacilityMgr::Instance().GetUpgradeData(world)})
            for (const auto& entry : *items)
                EXPECT_EQ(SaveKeys::Find(entry.second->Key())->max, entry.second->maxLevel()) << entry.second->Key();

    // The player level stops where the experience it needs no longer fits in a double.
    const auto maxGrade = static_cast<int>(SaveKeys::Find("Grade")->max);
    EXPECT_TRUE(std::isfinite(GradeMgr::Instance().GetMaxExp(maxGrade - 1)));
    EXPECT_TRUE(std::isinf(GradeMgr::Instance().GetMaxExp(maxGrade)));
}

}  // namespace
}  // namespace sp
