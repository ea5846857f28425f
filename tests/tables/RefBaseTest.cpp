#include "tables/RefBase.h"

#include "tables/BaseRefDataMgr.h"
#include "FruitRow.h"

#include <gtest/gtest.h>

namespace sp {
namespace {

ColumnMap FullRow() {
    return {{"Id", "5"}, {"Kind", "Pear"}, {"Weight", "1.5"}, {"Ripe", "True"}, {"Name", "Red"}, {"Sizes", "1;2;3"}};
}

fixture::RefFruit Load(const ColumnMap& columns) {
    fixture::RefFruit row;
    row.LoadByLine(columns, 7);
    RefBase::ClearData();
    return row;
}

TEST(RefBaseTest, ReadsEveryColumnKind) {
    LogCapture log;
    const auto row = Load(FullRow());
    EXPECT_EQ(row.line, 7);
    EXPECT_EQ(row.Id, 5);
    EXPECT_EQ(row.Kind, fixture::Fruit::Pear);
    EXPECT_FLOAT_EQ(row.Weight, 1.5f);
    EXPECT_TRUE(row.Ripe);
    EXPECT_EQ(row.Name, "Red");
    EXPECT_EQ(row.Sizes, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(log.Records().empty());
}

TEST(RefBaseTest, EmptyCellsGiveNeutralValuesWithoutLog) {
    LogCapture log;
    const auto row = Load({{"Id", ""}, {"Kind", ""}, {"Weight", ""}, {"Ripe", ""}, {"Name", ""}, {"Sizes", ""}});
    EXPECT_EQ(row.Id, 0);
    EXPECT_EQ(row.Kind, fixture::Fruit::Apple);
    EXPECT_EQ(row.Weight, 0.0f);
    EXPECT_FALSE(row.Ripe);
    EXPECT_TRUE(row.Sizes.empty());
    EXPECT_TRUE(log.Records().empty());
}

struct BadCell {
    const char* column;
    const char* text;
    bool logsColumnError;
};

class RefBaseBadCellTest : public ::testing::TestWithParam<BadCell> {};

TEST_P(RefBaseBadCellTest, FallsBackAndLogsOnlyWhereTheGetterSaysSo) {
    const BadCell c = GetParam();
    ColumnMap columns = FullRow();
    columns[c.column] = c.text;
    LogCapture log;
    const auto row = Load(columns);
    const std::string columnError =
        fmt::format("表\"fixture.RefFruit\"：第7行第{0}列数据填写错误: {1}", c.column, c.text);
    EXPECT_EQ(log.Contains(LogLevel::Error, columnError), c.logsColumnError) << c.column << "=" << c.text;
    if (std::string(c.column) == "Id") {
        EXPECT_EQ(row.Id, 0);
    }
    if (std::string(c.column) == "Weight") {
        EXPECT_EQ(row.Weight, 0.0f);
    }
    if (std::string(c.column) == "Ripe") {
        EXPECT_FALSE(row.Ripe);
    }
    if (std::string(c.column) == "Sizes") {
        EXPECT_EQ(row.Sizes, (std::vector<int>{1, 3}));
    }
}

INSTANTIATE_TEST_SUITE_P(Cells, RefBaseBadCellTest,
                         ::testing::Values(BadCell{"Id", "abc", false}, BadCell{"Id", "12x", false},
                                           BadCell{"Weight", "1,5", false}, BadCell{"Ripe", "yes", true},
                                           BadCell{"Sizes", "1;x;3", true}));

TEST(RefBaseTest, MissingColumnsLogTheColumnErrorWithAnEmptyCell) {
    LogCapture log;
    const auto row = Load({{"Id", "1"}, {"Kind", "Apple"}});
    EXPECT_EQ(row.Name, "");
    EXPECT_TRUE(row.Sizes.empty());
    for (const char* column : {"Weight", "Ripe", "Name", "Sizes"})
        EXPECT_TRUE(log.Contains(LogLevel::Error, fmt::format("表\"fixture.RefFruit\"：第7行第{0}列数据填写错误: ", column)))
            << column;
}

TEST(RefBaseTest, BadEnumerationCellFailsTheRow) {
    fixture::RefFruit row;
    ColumnMap unknown = FullRow();
    unknown["Kind"] = "Banana";
    EXPECT_THROW(row.LoadByLine(unknown, 3), RefRowError);
    ColumnMap missing = FullRow();
    missing.erase("Kind");
    LogCapture log;
    EXPECT_THROW(row.LoadByLine(missing, 3), RefRowError);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "表\"fixture.RefFruit\"：第3行第Kind列数据填写错误: "));
    RefBase::ClearData();
}

TEST(RefBaseTest, ParseValueConvertsByType) {
    EXPECT_EQ(RefBase::ParseValue<float>("0"), 0.0f);
    EXPECT_EQ(RefBase::ParseValue<float>(" 2.25 "), 2.25f);
    EXPECT_EQ(RefBase::ParseValue<int>(""), 0);
    EXPECT_EQ(RefBase::ParseValue<std::string>(" a b "), "a b");
    EXPECT_EQ(RefBase::ParseValue<bool>("TRUE"), true);
    EXPECT_EQ(RefBase::ParseValue<std::int64_t>("-9000000000"), -9000000000LL);
    EXPECT_EQ(RefBase::ParseValue<fixture::Fruit>("pear"), fixture::Fruit::Pear);
    EXPECT_EQ(RefBase::ParseValue<fixture::Fruit>(""), fixture::Fruit::Apple);
    EXPECT_THROW(RefBase::ParseValue<int>("1.5"), std::invalid_argument);
    EXPECT_THROW(RefBase::ParseValue<bool>("1"), std::invalid_argument);
}

TEST(RefBaseTest, ManagerParseValueLogsFailures) {
    struct Mgr : BaseRefDataMgr<Mgr> {};
    LogCapture log;
    EXPECT_EQ(Mgr::ParseValue<int>("seven"), std::nullopt);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "ParseValue type:int, value:seven, failed: "));
    EXPECT_EQ(Mgr::ParseValue<double>("0.5"), 0.5);
}

}  // namespace
}  // namespace sp
