/*
 * Checks how table text becomes rows and then typed objects. LoadTableByText is given the header's
 * line number, 2, and the first data line, 3, and returns pairs of first cell and column map in
 * file order. LoadByTable turns those pairs into RefFruit objects in a map keyed by Id. Where a
 * message is part of the expected result, a LogCapture is made before the load so that it sees it.
 */
#include "tables/D2TableMgr.h"

#include "FruitRow.h"

#include <gtest/gtest.h>

namespace sp {
namespace {

const char* const FRUIT_TABLE =
    "fruit table\n"
    "Id\tKind\tWeight\tRipe\tName\tSizes\n"
    "1\tApple\t0.5\ttrue\tRed\t1;2\n"
    "2\tpear\t1.25\tFALSE\tGreen\t\n";

std::string WithCrLf(std::string text) {
    std::string out;
    for (char c : text) {
        // Turns "a\nb" into "a\r\nb".
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

TEST(D2TableMgrTest, WindowsLineEndsParseLikeLineFeeds) {
    const auto unix = D2TableMgr::LoadTableByText("fruit", FRUIT_TABLE, 2, 3);
    const auto windows = D2TableMgr::LoadTableByText("fruit", WithCrLf(FRUIT_TABLE), 2, 3);
    ASSERT_EQ(unix.size(), 2u);
    // Compares whole tables, so a carriage return left on the last header or cell, such as
    // "1;2\r", would fail here.
    EXPECT_EQ(windows, unix);
    EXPECT_EQ(unix[1].second.at("Kind"), "pear");
    EXPECT_EQ(unix[1].second.at("Sizes"), "");
}

TEST(D2TableMgrTest, ShortRowsGetEmptyCellsAndExtraCellsAreDropped) {
    const auto table = D2TableMgr::LoadTableByText("t", "x\nA\tB\tC\n1\t2\n3\t4\t5\t6\n", 2, 3);
    ASSERT_EQ(table.size(), 2u);
    // The first row has no third cell, so C is empty; in the second row the 6 has no column to go
    // to.
    EXPECT_EQ(table[0].second, (ColumnMap{{"A", "1"}, {"B", "2"}, {"C", ""}}));
    EXPECT_EQ(table[1].second, (ColumnMap{{"A", "3"}, {"B", "4"}, {"C", "5"}}));
}

TEST(D2TableMgrTest, SingleCellRowIsSkippedWithTheEmptyRowError) {
    LogCapture log;
    // Completely empty lines are dropped before numbering, so "7" is line 4.
    const auto table = D2TableMgr::LoadTableByText("t", "x\nA\tB\n\n1\t2\n7\n3\t4\n", 2, 3);
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table[1].first, "3");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "这是一个空行,表:t , 行:4"));
}

TEST(D2TableMgrTest, WhitespaceLinesKeepTheirNumberAndCellsAreTrimmed) {
    const auto table = D2TableMgr::LoadTableByText("t", "x\n A \t B \n   \n 1 \t 2 \n", 2, 3);
    ASSERT_EQ(table.size(), 1u);
    // The pair's first cell keeps its blanks while the column values are trimmed, so the two can
    // differ for the same cell. The line holding only blanks gives no row.
    EXPECT_EQ(table[0].first, " 1 ");
    EXPECT_EQ(table[0].second, (ColumnMap{{"A", "1"}, {"B", "2"}}));
}

TEST(D2TableMgrTest, MissingHeaderEndsTheTable) {
    LogCapture log;
    const auto table = D2TableMgr::LoadTableByText("t", "only a description\n", 2, 3);
    EXPECT_TRUE(table.empty());
    const auto noHeader = D2TableMgr::LoadTableByText("t", "x\n   \n1\t2\n", 2, 3);
    EXPECT_TRUE(noHeader.empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "ParseTable fieldCnt null(fieldLine: 2), name: t"));
}

TEST(D2TableMgrTest, RepeatedFirstCellIsReportedAndLoadingGoesOn) {
    LogCapture log;
    const auto table = D2TableMgr::LoadTableByText("t", "x\nA\tB\n1\tfirst\n1\tsecond\n2\tthird\n", 2, 3);
    ASSERT_EQ(table.size(), 2u);
    // Among rows with the same first cell the earliest is kept, and the row after the repeat still
    // loads.
    EXPECT_EQ(table[0].second.at("B"), "first");
    EXPECT_EQ(table[1].second.at("B"), "third");
    EXPECT_EQ(log.Count(LogLevel::Error, "ParseTable repeated first cell:1, name:t"), 1);
}

TEST(D2TableMgrTest, AbsentAssetGivesAnEmptyTable) {
    EXPECT_TRUE(D2TableMgr::LoadTable("t", nullptr, 2, 3).empty());
}

// Name is the first column here, so the first cells Red and Blue differ and both rows pass the
// repeated-cell check. They clash only in LoadByTable, on Id 1, where the second replaces the
// first.
TEST(D2TableMgrTest, LaterRowWithTheSameKeyWins) {
    std::map<int, std::unique_ptr<fixture::RefFruit>> map;
    LogCapture log;
    const auto table = D2TableMgr::LoadTableByText(
        "fruit", "x\nName\tId\tKind\tWeight\tRipe\tSizes\nRed\t1\tApple\t1\ttrue\t\nBlue\t1\tPear\t2\tfalse\t\n", 2, 3);
    EXPECT_TRUE(D2TableMgr::LoadByTable(map, table));
    ASSERT_EQ(map.size(), 1u);
    EXPECT_EQ(map.at(1)->Name, "Blue");
    EXPECT_EQ(map.at(1)->line, 4);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "LoadTable:<fruit> end !!! cnt:1"));
}

TEST(D2TableMgrTest, UnknownEnumerationNameFailsOnlyItsRow) {
    std::map<int, std::unique_ptr<fixture::RefFruit>> map;
    LogCapture log;
    const auto table = D2TableMgr::LoadTableByText(
        "fruit", "x\nId\tKind\tWeight\tRipe\tName\tSizes\n1\tApple\n2\tBanana\t1\n3\tPEAR\t1\n", 2, 3);
    EXPECT_TRUE(D2TableMgr::LoadByTable(map, table));
    EXPECT_EQ(map.size(), 2u);
    EXPECT_FALSE(map.contains(2));
    EXPECT_EQ(map.at(3)->Kind, fixture::Fruit::Pear);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "fruit表第4行解析错误 字段填写错误或是枚举不存在或是存在空行"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "LoadTable:<fruit> end !!! cnt:2"));
}

}  // namespace
}  // namespace sp
