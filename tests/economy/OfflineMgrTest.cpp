/*
 * Checks the money offered for time spent away and the reward for the second day. SaveLastTime
 * stores a mark, CheckOffline turns the time since that mark into an offer, and CollectOffline
 * pays the offer out times a factor. The hours away are split into buckets with rising multipliers
 * from a table the tests supply, so expected sums can be worked out by hand. Further tests restart
 * the managers, turn the clock back or damage the stored mark.
 */
#include "economy/OfflineMgr.h"

#include "support/FreshRun.h"
#include "support/HeapCount.h"
#include "core/LocalSave.h"
#include "core/Send.h"
#include "core/TimeMgr.h"
#include "economy/CurrencyMgr.h"
#include "economy/GradeMgr.h"
#include "economy/SmallTables.h"

#include "platform/log/Log.h"

#include <gtest/gtest.h>

#include <limits>

namespace sp {
namespace {

using test::Local;

// Hour k away pays multiplier k + 1; every hour past the eighth pays 9.
const std::vector<int> MULTIPLES = {1, 2, 3, 4, 5, 6, 7, 8, 9};
// Level 1 earns 11,000; a bucket pays a quarter of that per hour times its multiplier.
constexpr double HOURLY = 11000.0 * 0.25;

class OfflineMgrTest : public ::testing::TestWithParam<const char*> {
protected:
    // The clock and the bucket table are members, so both are in place before the constructor body
    // starts the managers.
    OfflineMgrTest() : run(GetParam(), Local(2026, 3, 28, 10)), table(MULTIPLES) { Start(); }

    static void Start() {
        TimeMgr::Instance().Init();
        GradeMgr::Instance().Init();
        CurrencyMgr::Instance().Init();
        OfflineMgr::Instance().Init();
    }
    // Leaves the game, lets the clock run, and comes back.
    static void Away(std::int64_t seconds) {
        // The mark is stored at departure and compared on return. A negative number of seconds
        // turns the clock back in between.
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

TEST_P(OfflineMgrTest, AFirstStartStoresItsMomentSoTheRewriteOfEverySecondAllocatesNothing) {
    const std::int64_t start = TimeMgr::Instance().FirstLoginTime();
    // The mark is already stored after a first start, so KeepLastSeen below replaces an existing
    // value instead of adding one.
    EXPECT_EQ(LocalSave::GetLong(OfflineMgr::LAST_SAVE_TIME, 0), start);
    Send::SendMsg(SendType::CheckOffline, {});
    for (int second = 1; second <= 3; ++second) {
        Clock::AdvanceManual(1.0);
        EXPECT_EQ(HeapAllocationsDuring([] { OfflineMgr::Instance().KeepLastSeen(); }), 0) << second;
        // The stored mark must really move by one second each time; otherwise skipping the write
        // would also pass as free of allocations.
        EXPECT_EQ(LocalSave::GetLong(OfflineMgr::LAST_SAVE_TIME, 0), start + second);
    }
}

TEST_P(OfflineMgrTest, BucketsPayByTheHourAway) {
    // The first ten minutes are a threshold, not a deduction: 600 seconds pay nothing, while 601
    // pay for all 601, about 459. Two and a half hours fill buckets 1 and 2 and half of bucket 3,
    // so 2750 * 4.5 = 12375. Eight hours add up multipliers 1 to 8, which is 36, and each later
    // hour adds 9.
    const BucketCase cases[] = {
        {"exactly ten minutes", 600, 0.0},
        {"ten minutes and a second", 601, HOURLY * 1 * (601.0 / 3600.0)},
        {"two and a half hours", 9000, HOURLY * (1 + 2 + 0.5 * 3)},
        {"eight hours", 8 * 3600, HOURLY * 36},
        {"nine hours", 9 * 3600, HOURLY * (36 + 9)},
        {"eleven hours", 11 * 3600, HOURLY * (36 + 3 * 9)},
    };
    for (const BucketCase& c : cases) {
        // Offers add up across returns, so the previous case's money has to be cleared first.
        OfflineMgr::Instance().SetTotalMoney(0.0);
        Away(c.away);
        // The margin scales with the expected sum; the small constant keeps it above zero where
        // nothing is expected.
        EXPECT_NEAR(OfflineMgr::Instance().TotalMoney(), c.expected, c.expected * 1e-6 + 1e-9) << c.name;
    }
}

TEST_P(OfflineMgrTest, CollectingPaysOnceAndResetsTheOffer) {
    Away(3600);
    EXPECT_DOUBLE_EQ(OfflineMgr::Instance().TotalMoney(), 2750.0);

    // The payload is the factor: 3 * 2750 = 8250. The first message empties the offer, so the
    // second has nothing left to pay.
    Send::SendMsg(SendType::CollectOffline, {3});
    Send::SendMsg(SendType::CollectOffline, {3});
    EXPECT_DOUBLE_EQ(CurrencyMgr::Instance().Gold(), 8250.0);
    EXPECT_EQ(OfflineMgr::Instance().TotalMoney(), 0.0);

    // After collecting, only the next absence counts.
    Away(15 * 60);
    // Fifteen minutes are over the ten-minute threshold and pay a quarter of the first bucket,
    // 687.5.
    EXPECT_NEAR(OfflineMgr::Instance().TotalMoney(), 2750.0 * 0.25, 1e-3);
}

TEST_P(OfflineMgrTest, TheTimeAwayCountsOncePerReturnAndOffersAddUpUntilCollected) {
    Away(3600);
    // The main window opening posts another check in the same stay: nothing more is added.
    Send::SendMsg(SendType::CheckOffline, {});
    EXPECT_DOUBLE_EQ(OfflineMgr::Instance().TotalMoney(), 2750.0);

    // Leaving again with the offer still open adds the second absence to it.
    Away(2 * 3600);
    // The second absence starts again at the first bucket: two hours give 1 + 2 = 3 multiples of
    // 2750, on top of the 2750 still open.
    EXPECT_DOUBLE_EQ(OfflineMgr::Instance().TotalMoney(), 2750.0 + 2750.0 * 3);
}

TEST_P(OfflineMgrTest, TheOfflineTimeSurvivesARestart) {
    Send::SendMsg(SendType::SaveLastTime, {});
    test::FreshRun::EndManagers();
    // Time passes while the managers are down, so the mark has to come back from the save: 2750 *
    // 6 = 16500.
    Clock::AdvanceManual(3 * 3600.0);
    Start();
    Send::SendMsg(SendType::CheckOffline, {});
    EXPECT_DOUBLE_EQ(OfflineMgr::Instance().TotalMoney(), HOURLY * (1 + 2 + 3));
}

TEST_P(OfflineMgrTest, AClockTurnedBackIsNoTimeAwayAndTheNewTimeIsTheMark) {
    Away(2 * 3600);
    EXPECT_DOUBLE_EQ(OfflineMgr::Instance().TotalMoney(), HOURLY * (1 + 2));
    // Turned back after a jump forward: the two hours are not paid a second time.
    Away(-2 * 3600);
    EXPECT_DOUBLE_EQ(OfflineMgr::Instance().TotalMoney(), HOURLY * (1 + 2));
    // The earlier time replaces the mark, so the hour that follows is measured from the
    // turned-back clock and pays as a normal first hour.
    EXPECT_EQ(OfflineMgr::Instance().LastSaveTime(), TimeMgr::GetTimeStamp(true));
    Away(3600);
    EXPECT_DOUBLE_EQ(OfflineMgr::Instance().TotalMoney(), HOURLY * (1 + 2 + 1));
}

TEST_P(OfflineMgrTest, SecondDayRewardFromTheNextCalendarDayUntilTaken) {
    OfflineMgr& offline = OfflineMgr::Instance();
    // Still the date of the first start, so there is no reward yet.
    test::FreshRun::SetClock(Local(2026, 3, 28, 23, 59));
    EXPECT_FALSE(offline.CanGetSecondDayReward());
    // Past midnight on the night the clocks change in Berlin.
    test::FreshRun::SetClock(Local(2026, 3, 29, 0, 1));
    // About fourteen hours after the start is enough, because the calendar date decides and not a
    // full 24 hours.
    EXPECT_TRUE(offline.CanGetSecondDayReward());
    offline.SecondDayReward();
    EXPECT_FALSE(offline.CanGetSecondDayReward());

    // Having taken the reward is stored, so a restart does not offer it again.
    test::FreshRun::EndManagers();
    Start();
    EXPECT_FALSE(OfflineMgr::Instance().CanGetSecondDayReward());
}

// Berlin changes its clocks on the night the reward test crosses, and Tokyo has no such change, so
// results must not depend on the zone.
INSTANTIATE_TEST_SUITE_P(Zones, OfflineMgrTest, ::testing::Values("Europe/Berlin", "Asia/Tokyo"),
                         [](const auto& info) {
                             std::string name = info.param;
                             // Test names may hold letters, digits and underscores, so the slash
                             // of the zone name is replaced.
                             for (char& c : name)
                                 if (c == '/') c = '_';
                             return name;
                         });

// A save edited (or damaged) before a start, and what that start offers.
struct StoredTimeCase {
    const char* name;
    // Kept as text so that a case can store something that is no number at all.
    std::string lastSaveTime;
    double offered;
    // Whether the start must log an error that names the save key.
    bool logged;
};

TEST(OfflineMgrStoredTimeTest, ALastSeenTimeTheGameCannotHaveWrittenOffersNothing) {
    const std::int64_t now = 1774692000;  // 2026-03-28 10:00 UTC
    // Thirty days are 720 hours, the 8 + 712 of the longest case, and this moment is the earliest
    // mark accepted.
    const std::int64_t firstStart = now - 30 * 86400;
    const auto at = [](std::int64_t moment) { return std::to_string(moment); };
    // A mark two hours ahead offers nothing but is not logged, as a clock set back can explain it;
    // two days ahead is logged as an error. At the lower end the first start itself is valid and
    // one second earlier is not.
    const StoredTimeCase cases[] = {
        {"an hour ago", at(now - 3600), HOURLY, false},
        {"five minutes ago", at(now - 300), 0, false},
        // Eight hours of buckets, then 712 hours of the last one.
        {"at the first start", at(firstStart), HOURLY * (36 + 9 * 712), false},
        {"two hours ahead (clock set back)", at(now + 2 * 3600), 0, false},
        {"two days ahead", at(now + 2 * 86400), 0, true},
        {"before the first start", at(firstStart - 1), 0, true},
        {"-1", "-1", 0, true},
        {"0", "0", 0, true},
        {"int64 minimum", at(std::numeric_limits<std::int64_t>::min()), 0, true},
        {"int64 maximum", at(std::numeric_limits<std::int64_t>::max()), 0, true},
        {"not a number", "soon", 0, true},
    };
    for (const StoredTimeCase& c : cases) {
        test::FreshRun run("UTC", Local(2026, 3, 28, 10));
        test::OfflineTable table(MULTIPLES);
        LogCapture logs;
        // Both values must be in the save before the managers start, because loading is where the
        // mark is judged.
        LocalSave::SetLong(TimeMgr::FIRST_LOGIN_TIME, firstStart);
        LocalSave::SetString(OfflineMgr::LAST_SAVE_TIME, c.lastSaveTime);
        TimeMgr::Instance().Init();
        GradeMgr::Instance().Init();
        CurrencyMgr::Instance().Init();
        OfflineMgr::Instance().Init();
        Send::SendMsg(SendType::CheckOffline, {});

        EXPECT_NEAR(OfflineMgr::Instance().TotalMoney(), c.offered, c.offered * 1e-6) << c.name;
        EXPECT_EQ(logs.Contains(LogLevel::Error, OfflineMgr::LAST_SAVE_TIME), c.logged) << c.name;
        // Whatever was stored, the mark is a sound time again.
        EXPECT_LE(OfflineMgr::Instance().LastSaveTime(), now) << c.name;
        EXPECT_GE(OfflineMgr::Instance().LastSaveTime(), firstStart) << c.name;
    }
}

struct EarnCase {
    int level;
    double earn;
};

TEST(OfflineMgrEarnTest, EarningRateRepeatsEveryTwentyFiveLevelsAMillionfoldHigher) {
    test::FreshRun run("UTC", Local(2026, 1, 1, 12));
    // Levels repeat in blocks of 25, starting at 1, 26 and 51. Level 1 earns 11000, level 26 earns
    // 11000 * 1e6 = 1.1e10 and level 51 earns 1.1e16; the last levels of the blocks, 25 and 50,
    // pair up the same way.
    const EarnCase cases[] = {{1, 11000},       {2, 34000},     {10, 1010000}, {24, 6106000},
                              {25, 6635000},    {26, 1.1e10},   {50, 6.635e12}, {51, 1.1e16}};
    for (const EarnCase& c : cases) {
        GradeMgr::Instance().SetCurGrade(c.level);
        EXPECT_NEAR(OfflineMgr::Instance().GetEarn(), c.earn, c.earn * 1e-9) << "level " << c.level;
    }
}

TEST(OfflineMgrEarnTest, BucketsMissingFromTheTablePayNothing) {
    test::FreshRun run("UTC", Local(2026, 1, 1, 12));
    // This table has two entries, so a bucket number of 5 lies beyond it.
    test::OfflineTable shortTable({1, 1});
    GradeMgr::Instance().Init();
    OfflineMgr& offline = OfflineMgr::Instance();
    offline.InitOfflineMoney();
    // The arguments are the bucket and the hours spent in it: two hours at multiplier 1 pay 5500.
    EXPECT_DOUBLE_EQ(offline.GetOfflineMoney(1, 2.0), 2 * HOURLY);
    EXPECT_EQ(offline.GetOfflineMoney(5, 1.0), 0.0);
}

}  // namespace
}  // namespace sp
