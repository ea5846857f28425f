#include "economy/OfflineMgr.h"

#include "support/FreshRun.h"
#include "core/Send.h"
#include "core/TimeMgr.h"
#include "economy/CurrencyMgr.h"
#include "economy/GradeMgr.h"
#include "economy/SmallTables.h"

#include <gtest/gtest.h>

namespace sp {
namespace {

using test::Local;

// Hour k away pays multiplier k + 1; every hour past the eighth pays 9.
const std::vector<int> MULTIPLES = {1, 2, 3, 4, 5, 6, 7, 8, 9};
// Level 1 earns 11,000; a bucket pays a quarter of that per hour times its multiplier.
constexpr double HOURLY = 11000.0 * 0.25;

class OfflineMgrTest : public ::testing::TestWithParam<const char*> {
protected:
    OfflineMgrTest() : run(GetParam(), Local(2026, 3, 28, 10)), table(MULTIPLES) { Start(); }

    static void Start() {
        TimeMgr::Instance().Init();
        GradeMgr::Instance().Init();
        CurrencyMgr::Instance().Init();
        OfflineMgr::Instance().Init();
    }
    // Leaves the game, lets the clock run, and comes back.
    static void Away(std::int64_t seconds) {
        Send::SendMsg(SendType::SaveLastTime, {});
        Clock::AdvanceManual(static_cast<double>(seconds));
        Send::SendMsg(SendType::CheckOffline, {});
    }

    test::FreshRun run;
    test::OfflineTable table;
};

TEST_P(OfflineMgrTest, FirstStartOffersNothing) {
    Send::SendMsg(SendType::CheckOffline, {});
    EXPECT_EQ(OfflineMgr::Instance().TotalMoney(), 0.0);
}

struct BucketCase {
    const char* name;
    std::int64_t away;
    double expected;
};

TEST_P(OfflineMgrTest, BucketsPayByTheHourAway) {
    const BucketCase cases[] = {
        {"exactly ten minutes", 600, 0.0},
        {"ten minutes and a second", 601, HOURLY * 1 * (601.0 / 3600.0)},
        {"two and a half hours", 9000, HOURLY * (1 + 2 + 0.5 * 3)},
        {"eight hours", 8 * 3600, HOURLY * 36},
        {"nine hours", 9 * 3600, HOURLY * (36 + 9)},
        {"eleven hours", 11 * 3600, HOURLY * (36 + 3 * 9)},
    };
    for (const BucketCase& c : cases) {
        OfflineMgr::Instance().SetTotalMoney(0.0);
        Away(c.away);
        EXPECT_NEAR(OfflineMgr::Instance().TotalMoney(), c.expected, c.expected * 1e-6 + 1e-9) << c.name;
    }
}

TEST_P(OfflineMgrTest, CollectingPaysOnceAndResetsTheOffer) {
    Away(3600);
    EXPECT_DOUBLE_EQ(OfflineMgr::Instance().TotalMoney(), 2750.0);

    Send::SendMsg(SendType::CollectOffline, {3});
    Send::SendMsg(SendType::CollectOffline, {3});
    EXPECT_DOUBLE_EQ(CurrencyMgr::Instance().Gold(), 8250.0);
    EXPECT_EQ(OfflineMgr::Instance().TotalMoney(), 0.0);

    // After collecting, only the next absence counts.
    Away(15 * 60);
    EXPECT_NEAR(OfflineMgr::Instance().TotalMoney(), 2750.0 * 0.25, 1e-3);
}

TEST_P(OfflineMgrTest, TheTimeAwayCountsOncePerReturnAndOffersAddUpUntilCollected) {
    Away(3600);
    // The main window opening posts another check in the same stay: nothing more is added.
    Send::SendMsg(SendType::CheckOffline, {});
    EXPECT_DOUBLE_EQ(OfflineMgr::Instance().TotalMoney(), 2750.0);

    // Leaving again with the offer still open adds the second absence to it.
    Away(2 * 3600);
    EXPECT_DOUBLE_EQ(OfflineMgr::Instance().TotalMoney(), 2750.0 + 2750.0 * 3);
}

TEST_P(OfflineMgrTest, TheOfflineTimeSurvivesARestart) {
    Send::SendMsg(SendType::SaveLastTime, {});
    test::FreshRun::EndManagers();
    Clock::AdvanceManual(3 * 3600.0);
    Start();
    Send::SendMsg(SendType::CheckOffline, {});
    EXPECT_DOUBLE_EQ(OfflineMgr::Instance().TotalMoney(), HOURLY * (1 + 2 + 3));
}

TEST_P(OfflineMgrTest, AClockTurnedBackCountsAsTimeAway) {
    Away(-2 * 3600);
    EXPECT_DOUBLE_EQ(OfflineMgr::Instance().TotalMoney(), HOURLY * (1 + 2));
}

TEST_P(OfflineMgrTest, SecondDayRewardFromTheNextCalendarDayUntilTaken) {
    OfflineMgr& offline = OfflineMgr::Instance();
    test::FreshRun::SetClock(Local(2026, 3, 28, 23, 59));
    EXPECT_FALSE(offline.CanGetSecondDayReward());
    // Past midnight on the night the clocks change in Berlin.
    test::FreshRun::SetClock(Local(2026, 3, 29, 0, 1));
    EXPECT_TRUE(offline.CanGetSecondDayReward());
    offline.SecondDayReward();
    EXPECT_FALSE(offline.CanGetSecondDayReward());

    test::FreshRun::EndManagers();
    Start();
    EXPECT_FALSE(OfflineMgr::Instance().CanGetSecondDayReward());
}

INSTANTIATE_TEST_SUITE_P(Zones, OfflineMgrTest, ::testing::Values("Europe/Berlin", "Asia/Tokyo"),
                         [](const auto& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (c == '/') c = '_';
                             return name;
                         });

struct EarnCase {
    int level;
    double earn;
};

TEST(OfflineMgrEarnTest, EarningRateRepeatsEveryTwentyFiveLevelsAMillionfoldHigher) {
    test::FreshRun run("UTC", Local(2026, 1, 1, 12));
    const EarnCase cases[] = {{1, 11000},       {2, 34000},     {10, 1010000}, {24, 6106000},
                              {25, 6635000},    {26, 1.1e10},   {50, 6.635e12}, {51, 1.1e16}};
    for (const EarnCase& c : cases) {
        GradeMgr::Instance().SetCurGrade(c.level);
        EXPECT_NEAR(OfflineMgr::Instance().GetEarn(), c.earn, c.earn * 1e-9) << "level " << c.level;
    }
}

TEST(OfflineMgrEarnTest, BucketsMissingFromTheTablePayNothing) {
    test::FreshRun run("UTC", Local(2026, 1, 1, 12));
    test::OfflineTable shortTable({1, 1});
    GradeMgr::Instance().Init();
    OfflineMgr& offline = OfflineMgr::Instance();
    offline.InitOfflineMoney();
    EXPECT_DOUBLE_EQ(offline.GetOfflineMoney(1, 2.0), 2 * HOURLY);
    EXPECT_EQ(offline.GetOfflineMoney(5, 1.0), 0.0);
}

}  // namespace
}  // namespace sp
