/*
 * Checks the seven-day sign-in series: which day can be collected, how dates move it on, when it
 * starts over and when the reward arrives. The fixture runs each of its tests in two time zones
 * against a table of seven days. Moving the clock alone changes no day's state; a return message,
 * a restart or a refresh has to follow. Rewards are paid while frames are played, so balance
 * checks come after PlaySeconds.
 */
#include "economy/SignMgr.h"

#include "support/BusSpy.h"
#include "support/FreshRun.h"
#include "core/LocalSave.h"
#include "core/Send.h"
#include "core/TimeMgr.h"
#include "economy/CurrencyMgr.h"
#include "economy/SmallTables.h"
#include "platform/log/Log.h"

#include <gtest/gtest.h>

namespace sp {
namespace {

using test::Local;

// The parameter is the name of the time zone the run lives in.
class SignMgrTest : public ::testing::TestWithParam<const char*> {
protected:
    explicit SignMgrTest(std::vector<test::SignRow> rows = test::WeekRows())
        : run(GetParam(), Local(2026, 3, 28, 10)), table(rows) {
        Start();
    }
    static void Start() {
        TimeMgr::Instance().Init();
        CurrencyMgr::Instance().Init();
        SignMgr::Instance().Init();
    }
    static SignMgr& Sign() { return SignMgr::Instance(); }
    static SignState StateOf(int day) { return Sign().GetSignInfo(day)->GetSignState(); }
    // The player comes back at a local wall time.
    static void ReturnAt(const LocalDateTime& local) {
        // The clock goes first, because the message makes the manager judge the day by the current
        // time.
        test::FreshRun::SetClock(local);
        Send::SendMsg(SendType::CheckOffline, {});
    }
    // Collects at the single rate and drops the day number; tests that need the number call
    // TrySign themselves.
    static bool Collect() {
        int day = 0;
        return Sign().TrySign(1, day);
    }

    test::FreshRun run;
    test::SignTable table;
};

TEST_P(SignMgrTest, FirstStartOffersDayOneAndPaysItAfterTheEffect) {
    EXPECT_EQ(StateOf(1), SignState::CanSign);
    for (int day = 2; day <= 7; ++day) EXPECT_EQ(StateOf(day), SignState::SignLock) << day;

    int day = 0;
    ASSERT_TRUE(Sign().TrySign(1, day));
    EXPECT_EQ(day, 1);
    EXPECT_EQ(StateOf(1), SignState::Signed);
    EXPECT_EQ(StateOf(2), SignState::SignLock);
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 0.0);
    // The payment falls between 1.5 and 1.7 seconds after signing: nothing has arrived here, and
    // 0.2 seconds later the full 100 has.
    run.PlaySeconds(1.5);
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 0.0);
    run.PlaySeconds(0.2);
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 100.0);

    LogCapture log;
    EXPECT_FALSE(Collect());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "the day can not sign: 2"));
    // Longer than the payment delay, so a reward wrongly queued by the refused attempt would show
    // up.
    run.PlaySeconds(2);
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 100.0);
}

TEST_P(SignMgrTest, OneMinuteBeforeAndAfterMidnightAreTwoDays) {
    test::FreshRun::SetClock(Local(2026, 3, 28, 23, 59));
    ASSERT_TRUE(Collect());
    // The date is stored as local wall time without a zone, so the text is the same in both zones.
    EXPECT_EQ(LocalSave::GetString(SignMgr::lastSignDateKey, ""), "2026-03-28T23:59:00");

    // Without a return the new day is not noticed yet.
    test::FreshRun::SetClock(Local(2026, 3, 29, 0, 1));
    EXPECT_EQ(StateOf(2), SignState::SignLock);
    ReturnAt(Local(2026, 3, 29, 0, 1));
    EXPECT_EQ(StateOf(2), SignState::CanSign);
    EXPECT_TRUE(Collect());
    EXPECT_EQ(Sign().SignDay(), 2);
}

TEST_P(SignMgrTest, MissedDaysNeitherBreakNorSkipTheSeries) {
    ASSERT_TRUE(Collect());
    ReturnAt(Local(2026, 4, 1, 9));
    // Four dates have passed since day one, yet only the next day opens.
    EXPECT_EQ(StateOf(2), SignState::CanSign);
    EXPECT_EQ(StateOf(3), SignState::SignLock);
    EXPECT_EQ(Sign().SignDay(), 1);
}

TEST_P(SignMgrTest, AfterDaySevenALaterDayStartsANewSeries) {
    for (int d = 0; d < 7; ++d) {
        // The day of the month runs up to 34, which has to carry over into April: 32 is 1 April
        // and 34 is 3 April.
        ReturnAt(Local(2026, 3, 28 + d, 12));
        ASSERT_TRUE(Collect()) << "day " << d + 1;
    }
    run.PlaySeconds(2);
    // Odd days pay gold, 1600 in all; even days add 1200 diamonds to the 30 of a new game.
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 100.0 + 300 + 500 + 700);
    EXPECT_EQ(CurrencyMgr::Instance().Diamond(), 30.0 + 200 + 400 + 600);

    BusSpy spy({SendType::SignDayChange});
    // Still the date of the seventh collection, so the finished series stays and no change is
    // posted.
    ReturnAt(Local(2026, 4, 3, 22));
    EXPECT_EQ(Sign().SignDay(), 7);
    EXPECT_FALSE(Sign().HasCanSign());
    EXPECT_EQ(spy.Count(SendType::SignDayChange), 0);

    ReturnAt(Local(2026, 4, 4, 8));
    EXPECT_EQ(Sign().SignDay(), 0);
    EXPECT_EQ(StateOf(1), SignState::CanSign);
    EXPECT_EQ(StateOf(7), SignState::SignLock);
    EXPECT_TRUE(Collect());
}

TEST_P(SignMgrTest, AnUnreadableStoredDateCountsAsTheEarliestDate) {
    ASSERT_TRUE(Collect());
    // Day one was collected on this very date, so day two can open only because the text fails to
    // parse and falls back to year 1.
    LocalSave::SetString(SignMgr::lastSignDateKey, "28/03/2026 23:59");
    test::FreshRun::EndManagers();
    Start();
    EXPECT_EQ(StateOf(2), SignState::CanSign);
    EXPECT_EQ(Sign().LastSinDate().year, 1);
}

TEST_P(SignMgrTest, TheSeriesSurvivesARestart) {
    ASSERT_TRUE(Collect());
    test::FreshRun::EndManagers();
    // Ten hours later but the same local date, so day two must stay locked.
    test::FreshRun::SetClock(Local(2026, 3, 28, 20));
    Start();
    EXPECT_EQ(Sign().SignDay(), 1);
    EXPECT_EQ(StateOf(1), SignState::Signed);
    EXPECT_EQ(StateOf(2), SignState::SignLock);
}

TEST_P(SignMgrTest, TheSecondDayRewardMarksTwoDaysCollected) {
    // Two days become collected without any TrySign, so the next date offers day three.
    Sign().CompleteSign();
    EXPECT_EQ(StateOf(2), SignState::Signed);
    EXPECT_EQ(StateOf(3), SignState::SignLock);
    ReturnAt(Local(2026, 3, 29, 7));
    EXPECT_EQ(StateOf(3), SignState::CanSign);
}

// Berlin moves its clocks forward on 29 March 2026, inside the dates used here, while Los Angeles
// has already done so. The same dates are thus tested with and without a clock change.
INSTANTIATE_TEST_SUITE_P(Zones, SignMgrTest, ::testing::Values("Europe/Berlin", "America/Los_Angeles"),
                         [](const auto& info) {
                             std::string name = info.param;
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so "Europe/Berlin" becomes "Europe_Berlin".
                             for (char& c : name)
                                 if (c == '/') c = '_';
                             return name;
                         });

TEST(SignMgrRewardTest, ADoubledDiamondDayPaysTwiceItsAmount) {
    test::FreshRun run("Europe/Berlin", Local(2026, 3, 28, 10));
    test::SignTable table({{1, SignRewardType::Diamond, 10}});
    TimeMgr::Instance().Init();
    CurrencyMgr::Instance().Init();
    SignMgr::Instance().Init();
    int day = 0;
    ASSERT_TRUE(SignMgr::Instance().TrySign(2, day));
    run.PlaySeconds(2);
    // A factor of 2 turns the row's 10 diamonds into 20, on top of the starting 30.
    EXPECT_EQ(CurrencyMgr::Instance().Diamond(), 30.0 + 20.0);

    // The table has no day 2.
    test::FreshRun::SetClock(Local(2026, 3, 30, 10));
    SignMgr::Instance().RefreshSignState();
    LogCapture log;
    // Day one is collected and a later date has come, so day two is due; its row is absent, and
    // the answer is false with an error.
    EXPECT_FALSE(SignMgr::Instance().CanSign());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "signInfo is null:2"));
}

}  // namespace
}  // namespace sp
