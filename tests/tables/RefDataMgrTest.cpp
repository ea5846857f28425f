#include "tables/RefDataMgr.h"

#include "support/FreshRunTest.h"
#include "tables/RefLanguage.h"
#include "tables/RefOffLine.h"
#include "tables/RefShop.h"
#include "tables/RefSign.h"
#include "tables/RefTask.h"
#include "tables/RefUnits.h"

#include "platform/assets/Resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace sp {
namespace {

class RefDataMgrTest : public FreshRunTest {};

TEST_F(RefDataMgrTest, ShippedTablesLoadInOrderWithoutErrors) {
    Resources::SetRoot(std::filesystem::path(SP_SOURCE_DIR) / "resources");
    LogCapture log;
    RefDataMgr::Instance().LoadAll();

    std::vector<std::string> lines;
    for (const auto& record : log.Records()) {
        EXPECT_NE(record.level, LogLevel::Error) << record.text;
        lines.push_back(record.text);
    }
    const std::vector<std::string> expected = {
        "RefDataMgr Init Start!!!",
        "LoadTable:<sign> end !!! cnt:7",
        "LoadTable:<shop> end !!! cnt:0",
        "LoadTable:<task> end !!! cnt:0",
        fmt::format("LoadTable:<units> end !!! cnt:{}", RefUnits::cacheMap.size()),
        "LoadTable:<offline> end !!! cnt:9",
        fmt::format("LoadTable:<language> end !!! cnt:{}", RefLanguage::cacheMap.size()),
        "RefDataMgr Init End!!!"};
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(RefDataMgr::pendings, 0);
}

TEST_F(RefDataMgrTest, ShippedDataKeepsTheKeysTheGameReads) {
    Resources::SetRoot(std::filesystem::path(SP_SOURCE_DIR) / "resources");
    RefDataMgr::Instance().LoadAll();
    // Offline buckets and unit suffixes are read by consecutive keys from 0.
    for (int k = 0; k < 9; ++k) EXPECT_NE(RefOffLine::GetRef(k), nullptr) << k;
    for (int k = 0; k < static_cast<int>(RefUnits::cacheMap.size()); ++k) {
        ASSERT_NE(RefUnits::GetRef(k), nullptr) << k;
        EXPECT_FALSE(RefUnits::GetRef(k)->Part.empty());
    }
    EXPECT_EQ(RefUnits::GetRef(0)->Part, "K");
    EXPECT_EQ(RefUnits::GetRef(4)->Part, "aa");
    // Sign-in rewards grow toward day 7 within each currency.
    int lastCoin = 0, lastDiamond = 0;
    for (int day = 1; day <= 7; ++day) {
        const RefSign* sign = RefSign::GetRef(day);
        ASSERT_NE(sign, nullptr) << day;
        int& last = sign->RewardType == SignRewardType::Coin ? lastCoin : lastDiamond;
        EXPECT_GT(sign->RewardNum, last) << day;
        last = sign->RewardNum;
    }
    EXPECT_GT(lastCoin, 0);
    EXPECT_GT(lastDiamond, 0);
}

TEST_F(RefDataMgrTest, MissingTableLoadsEmptyAndTheRestGoesOn) {
    const auto root = std::filesystem::path(SP_TEST_BINARY_DIR) / "refdata_missing_case";
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "refdata");
    std::ofstream(root / "refdata" / "units.txt") << "units\nUnitsID\tPart\n0\tK\n";
    Resources::SetRoot(root);
    LogCapture log;
    RefDataMgr& mgr = RefDataMgr::Instance();
    ASSERT_EQ(mgr.TableCount(), 6u);
    for (std::size_t i = 0; i < mgr.TableCount(); ++i) mgr.LoadTable(i);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Failed Load_RefData from refdata/sign"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "LoadTable:<sign> end !!! cnt:0"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "LoadTable:<units> end !!! cnt:1"));
    EXPECT_EQ(RefDataMgr::pendings, 0);
    EXPECT_EQ(mgr.TableName(5), "language");
}

TEST_F(RefDataMgrTest, LoadGenericLogsItsStartFirst) {
    Resources::SetRoot(std::filesystem::path(SP_SOURCE_DIR) / "resources");
    LogCapture log;
    RefDataMgr::LoadGeneric(RefOffLine::cacheMap);
    ASSERT_EQ(log.Records().size(), 2u);
    EXPECT_EQ(log.Records()[0].text, "LoadTable:<offline> start ...");
    EXPECT_EQ(log.Records()[1].text, "LoadTable:<offline> end !!! cnt:9");
}

TEST_F(RefDataMgrTest, LookupOfAMissingKeyLogsTheClassName) {
    LogCapture log;
    EXPECT_EQ(RefOffLine::GetRef(3), nullptr);
    EXPECT_EQ(RefUnits::GetRef(9), nullptr);
    EXPECT_EQ(RefSign::GetRef(1), nullptr);
    EXPECT_EQ(RefShop::GetRef(2), nullptr);
    EXPECT_EQ(RefTask::GetRef(4), nullptr);
    for (const char* text : {"error RefOffLine key:3", "error RefUnits key:9", "error RefSign key:1",
                             "error RefShop key:2", "error RefTask key:4"})
        EXPECT_TRUE(log.Contains(LogLevel::Error, text)) << text;
}

TEST_F(RefDataMgrTest, EnumerationCellsAreReadIgnoringCase) {
    const auto shop = D2TableMgr::LoadTableByText("shop", "x\nItemId\tUnLockType\tParam\tDesc\n1\tgold\t5\tHat\n", 2, 3);
    const auto task = D2TableMgr::LoadTableByText("task", "x\nTaskId\tTaskType\tCondition\n1\treliveTIMES\t3\n", 2, 3);
    const auto sign = D2TableMgr::LoadTableByText("sign", "x\nDay\tRewardType\tRewardNum\n1\tDIAMOND\t5\n", 2, 3);
    D2TableMgr::LoadByTable(RefShop::cacheMap, shop);
    D2TableMgr::LoadByTable(RefTask::cacheMap, task);
    D2TableMgr::LoadByTable(RefSign::cacheMap, sign);
    EXPECT_EQ(RefShop::GetRef(1)->UnLockType, UnLockType::Gold);
    EXPECT_EQ(RefShop::GetRef(1)->Desc, "Hat");
    EXPECT_EQ(RefTask::GetRef(1)->TaskType, TaskType::ReliveTimes);
    EXPECT_EQ(RefSign::GetRef(1)->RewardType, SignRewardType::Diamond);
}

}  // namespace
}  // namespace sp
