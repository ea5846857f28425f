/*
 * Pins down the number, time, colour and coordinate helpers of ToolMgr at their boundaries. The
 * coin texts depend on a units table loaded beforehand, a small one written here or the shipped
 * one; the other helpers are called without any set-up.
 */
#include "core/ToolMgr.h"

#include "support/FreshRunTest.h"
#include "tables/D2TableMgr.h"
#include "tables/RefDataMgr.h"
#include "tables/RefUnits.h"

#include <gtest/gtest.h>

#include <cfloat>

namespace sp {
namespace {

class ToolMgrCoinTest : public FreshRunTest {
protected:
    void SetUp() override {
        // The coin tests read their suffixes from this cache, so it is filled before any amount is
        // formatted.
        D2TableMgr::LoadByTable(RefUnits::cacheMap,
                                D2TableMgr::LoadTableByText("units", "u\nUnitsID\tPart\n0\tK\n1\tM\n2\tB\n3\tT\n", 2, 3));
    }
};

TEST_F(ToolMgrCoinTest, FourRowUnitsTable) {
    // Amounts from 1000 up are divided by 1000 until they fit a unit: 1234567 becomes 1.234567 and
    // shows as 1.2M. The unit is chosen before rounding, so 999999 is 999.999 thousand and prints
    // as 1000.0K. Smaller and negative amounts are rounded to whole numbers without a suffix, and
    // -0.4 loses its sign.
    const std::pair<double, const char*> cases[] = {
        {0, "0"},           {999, "999"},         {999.6, "1000"},       {1000, "1.0K"},
        {1234567, "1.2M"},  {999999, "1000.0K"}, {7e12, "7.0"},         {2.5e9, "2.5B"},
        {-1500, "-1500"},   {-0.4, "0"}};
    for (const auto& [coin, expected] : cases) EXPECT_EQ(ToolMgr::GetCoinString(coin), expected) << coin;
    EXPECT_EQ(ToolMgr::GetCoinString("x", 1500), "x1.5K");
}

class ToolMgrShippedUnitsTest : public FreshRunTest {};

TEST_F(ToolMgrShippedUnitsTest, EveryFiniteAmountHasASuffix) {
    RefDataMgr::Instance().LoadTable(3);
    // Guards the table number: if index 3 named another table, the suffix checks below would mean
    // nothing.
    ASSERT_EQ(RefDataMgr::Instance().TableName(3), "units");
    EXPECT_EQ(ToolMgr::GetCoinString(1234567), "1.2M");
    EXPECT_EQ(ToolMgr::GetCoinString(1.5e15), "1.5aa");
    const std::string huge = ToolMgr::GetCoinString(DBL_MAX);
    EXPECT_TRUE(std::isalpha(static_cast<unsigned char>(huge.back()))) << huge;
    // 1.7e308 is 170 times 10^306, and 306 is a multiple of three, so 170.0 stands before the
    // suffix.
    EXPECT_EQ(ToolMgr::GetCoinString(1.7e308).substr(0, 5), "170.0");
    EXPECT_TRUE(std::isalpha(static_cast<unsigned char>(ToolMgr::GetCoinString(1.7e308).back())));
}

TEST(ToolMgrTest, TimeFormatsAtTheirBoundaries) {
    // Seconds are rounded up first, so 59.2 becomes 60 and shows as 01:00. Hours wrap at a day:
    // 90000 seconds is 25 hours and shows as 01:00:00. The two-part form adds the hours when they
    // are not zero, which is why 86400 falls back to 00:00. Negative times show as zero.
    const std::tuple<float, const char*, const char*> cases[] = {
        {0, "00:00", "00:00:00"},         {59.2f, "01:00", "00:01:00"},     {3599, "59:59", "00:59:59"},
        {3599.5f, "01:00:00", "01:00:00"}, {3600, "01:00:00", "01:00:00"},   {-5, "00:00", "00:00:00"},
        {90000, "01:00:00", "01:00:00"},   {86399, "23:59:59", "23:59:59"},  {86400, "00:00", "00:00:00"}};
    for (const auto& [time, two, three] : cases) {
        EXPECT_EQ(ToolMgr::FormatTimeTwo(time), two) << time;
        EXPECT_EQ(ToolMgr::FormatTimeThree(time), three) << time;
    }
}

TEST(ToolMgrTest, PowMultipliesOneFactorAtATime) {
    EXPECT_EQ(ToolMgr::Pow(1.15, 0), 1);
    EXPECT_EQ(ToolMgr::Pow(1.15, -3), 1);
    EXPECT_EQ(ToolMgr::Pow(2, 10), 1024);
    double product = 1;
    for (int i = 0; i < 37; ++i) product *= 1.15;
    // Compared exactly, so Pow must multiply in this same order. Another method could differ in
    // the last bits.
    EXPECT_EQ(ToolMgr::Pow(1.15, 37), product);
}

TEST(ToolMgrTest, AbsAndLerp) {
    EXPECT_EQ(ToolMgr::Abs(-2.5), 2.5);
    // The factor is clamped to the range 0 to 1, so -1 gives the start and 3 gives the end.
    EXPECT_EQ(ToolMgr::Lerp(2, 4, -1), 2);
    EXPECT_EQ(ToolMgr::Lerp(2, 4, 0.25), 2.5);
    EXPECT_EQ(ToolMgr::Lerp(2, 4, 3), 4);
}

TEST(ToolMgrTest, HexToColor) {
    // Eight digits are read as red, green, blue and alpha pairs; 4F is 79, divided by 255.
    EXPECT_EQ(ToolMgr::HexToColor("FF4F4FFF"), (Color{1.0f, 79 / 255.0f, 79 / 255.0f, 1.0f}));
    EXPECT_EQ(ToolMgr::HexToColor("00000080"), (Color{0, 0, 0, 128 / 255.0f}));
    for (const char* bad : {"FF4F4F", "GG4F4FFF", "", "#FF4F4FF"})
        EXPECT_THROW(ToolMgr::HexToColor(bad), std::invalid_argument) << bad;
}

TEST(ToolMgrTest, ScreenPositionToCanvasPosition) {
    const Vec2 canvas{1080, 1920}, screen{540, 960};
    // The result is measured from the canvas centre. At x = 0 of 540 the fraction is 0, and (0 -
    // 0.5) * 1080 is -540; y = 480 is half of 960 and gives 0.
    EXPECT_EQ(ToolMgr::ScreenPositonToUiPositon(canvas, screen, {0, 480}), (Vec2{-540, 0}));
    EXPECT_EQ(ToolMgr::ScreenPositonToUiPositon(canvas, screen, {540, 0}), (Vec2{540, -960}));
}

}  // namespace
}  // namespace sp
