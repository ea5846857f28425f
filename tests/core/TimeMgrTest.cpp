/*
 * Tests day counting, first-start marks and time stamps against a manual clock in real time zones.
 * CheckOffline stands for an opening of the game and SaveLastTime for a departure; TimeMgr reacts
 * to both once Init() has run. Two counters are compared throughout: GetDay() is the calendar
 * distance from the midnight before the first day, while LogDay() moves at most one step per
 * opening. The values live in LocalSave, so they must survive a restart and be rebuilt when
 * unreadable.
 */
#include "core/TimeMgr.h"

#include "support/BusSpy.h"
#include "support/FreshRun.h"
#include "core/LocalSave.h"
#include "core/Send.h"
#include "platform/log/Log.h"

#include <gtest/gtest.h>

namespace sp {
namespace {

using test::Local;

// A zone and a local date on which it changes its clocks (or an ordinary date where it never does).
struct ZoneCase {
    const char* zone;
    LocalDateTime changeDay;
};

class TimeMgrTest : public ::testing::TestWithParam<ZoneCase> {
protected:
    // The first start happens at 10:00 on the day before the clock change.
    LocalDateTime FirstDay(int hour = 10, int minute = 0) const {
        LocalDateTime t = GetParam().changeDay;
        // For 1 November this leaves day 0, which the conversion to Unix time has to take as 31
        // October. The fields are not normalised here.
        t.day -= 1;
        t.hour = hour;
        t.minute = minute;
        return t;
    }
    static LocalDateTime DaysAfter(LocalDateTime t, int days, int hour, int minute = 0) {
        t.day += days;
        t.hour = hour;
        t.minute = minute;
        // Normalise through the zone, which carries day overflow into the next month.
        return LocalTimeZone::ToLocal(LocalTimeZone::ToUnix(t));
    }
    static void Open() { Send::SendMsg(SendType::CheckOffline, {}); }
};

TEST_P(TimeMgrTest, FirstStartAtTenMarksYesterdaysMidnightAndCountsDayOne) {
    test::FreshRun run(GetParam().zone, FirstDay());
    TimeMgr& time = TimeMgr::Instance();
    time.Init();
    // The spy listens before the first opening, as the FirstLogin message is posted during it.
    BusSpy spy({SendType::FirstLogin});

    Open();
    // A second opening on the same day must change nothing: both counters stay at 1 and FirstLogin
    // is sent once.
    Open();

    LocalDateTime yesterday = FirstDay(0);
    // In the Berlin case the first start is 28 March at 10:00, so the mark is 27 March at 00:00.
    // Counting from there makes the first day number 1 rather than 0.
    yesterday.day -= 1;
    EXPECT_EQ(time.FirstOpenTime(), std::to_string(test::FreshRun::At(yesterday)));
    EXPECT_EQ(time.GetDay(), 1);
    EXPECT_EQ(time.LogDay(), 1);
    EXPECT_EQ(spy.Count(SendType::FirstLogin), 1);
    EXPECT_TRUE(time.FirstLogin());
    EXPECT_EQ(time.FirstLoginTime(), test::FreshRun::At(FirstDay()));
}

TEST_P(TimeMgrTest, DaysFollowTheLocalCalendarAcrossTheClockChangeAndCountOneStepPerOpening) {
    test::FreshRun run(GetParam().zone, FirstDay());
    TimeMgr& time = TimeMgr::Instance();
    time.Init();
    Open();

    // Late on the first evening it is still day 1.
    test::FreshRun::SetClock(FirstDay(23, 59));
    Open();
    EXPECT_EQ(time.GetDay(), 1);

    // Just after midnight on the day the clocks change.
    test::FreshRun::SetClock(DaysAfter(FirstDay(), 1, 0, 30));
    Open();
    EXPECT_EQ(time.GetDay(), 2);
    EXPECT_EQ(time.LogDay(), 2);

    // Three days of absence: the counter moves one step only.
    test::FreshRun::SetClock(DaysAfter(FirstDay(), 4, 23, 59));
    Open();
    // In Los Angeles the mark is 30 October 00:00 and the clock now shows 4 November 23:59. With
    // the repeated hour that is 144 hours 59 minutes, which divided by 24 would give 6, while the
    // calendar gives 5.
    EXPECT_EQ(time.GetDay(), 5);
    EXPECT_EQ(time.LogDay(), 3);
}

TEST_P(TimeMgrTest, FirstStartMarkSurvivesARestart) {
    test::FreshRun run(GetParam().zone, FirstDay());
    TimeMgr::Instance().Init();
    Open();
    const std::string mark = TimeMgr::Instance().FirstOpenTime();

    // Ends the managers but keeps the stored values, so the new TimeMgr has to load the mark
    // instead of making one.
    test::FreshRun::EndManagers();
    test::FreshRun::SetClock(DaysAfter(FirstDay(), 2, 8));
    TimeMgr::Instance().Init();
    BusSpy spy({SendType::FirstLogin});
    Open();

    EXPECT_EQ(spy.Count(SendType::FirstLogin), 0);
    EXPECT_EQ(TimeMgr::Instance().FirstOpenTime(), mark);
    // Two days after the first start is day 3 of the calendar, but it is just the second day with
    // an opening, hence LogDay() is 2.
    EXPECT_EQ(TimeMgr::Instance().GetDay(), 3);
    EXPECT_EQ(TimeMgr::Instance().LogDay(), 2);
}

TEST_P(TimeMgrTest, NewPlayerDeparturesAreCountedOnTheFirstDayOnlyAndAtMostFive) {
    test::FreshRun run(GetParam().zone, FirstDay());
    TimeMgr& time = TimeMgr::Instance();
    time.Init();
    Open();
    // Six departures against a limit of five show that the count stops at the limit, in memory and
    // in the store.
    for (int i = 0; i < 6; ++i) Send::SendMsg(SendType::SaveLastTime, {});
    EXPECT_EQ(time.OpenGameCount(), 5);
    EXPECT_EQ(LocalSave::GetInt(TimeMgr::OPEN_COUNT, 0), 5);

    // Lowering the count to 2 leaves room below the limit, so a departure wrongly counted on the
    // second day would show up as 3.
    time.SetOpenGameCount(2);
    test::FreshRun::SetClock(DaysAfter(FirstDay(), 1, 9));
    Send::SendMsg(SendType::SaveLastTime, {});
    EXPECT_EQ(time.OpenGameCount(), 2);
}

INSTANTIATE_TEST_SUITE_P(Zones, TimeMgrTest,
                         ::testing::Values(ZoneCase{"Europe/Berlin", Local(2026, 3, 29)},
                                           ZoneCase{"America/Los_Angeles", Local(2026, 11, 1)},
                                           ZoneCase{"Asia/Tokyo", Local(2026, 3, 29)}),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so the slash of a zone name has to be replaced.
                             std::string name = info.param.zone;
                             for (char& c : name)
                                 if (c == '/') c = '_';
                             return name;
                         });

// Zones whose clocks jump from 23:59:59 to 01:00: on the day after the jump, the midnight that
// began yesterday does not exist and the first-start mark lies at 01:00.
TEST(TimeMgrMidnightJumpTest, TheFirstStartTheDayAfterASkippedMidnightIsDayOne) {
    for (const ZoneCase& c : {ZoneCase{"America/Santiago", Local(2026, 9, 7)}, ZoneCase{"America/Havana", Local(2026, 3, 9)},
                              ZoneCase{"Asia/Beirut", Local(2026, 3, 30)}}) {
        LocalDateTime start = c.changeDay;
        start.hour = 10;
        // Built inside the loop so that one zone's marks do not reach the next pass.
        test::FreshRun run(c.zone, start);
        TimeMgr& time = TimeMgr::Instance();
        time.Init();
        Send::SendMsg(SendType::CheckOffline, {});
        // In Santiago the mark is 6 September at 01:00, and midnight of the 7th comes 23 hours
        // later. Whole days of elapsed time between these two day starts would be 0, yet the
        // calendar distance must be 1.
        EXPECT_EQ(time.GetDay(), 1) << c.zone;
        EXPECT_EQ(time.LogDay(), 1) << c.zone;

        LocalDateTime next = start;
        next.day += 1;
        test::FreshRun::SetClock(next);
        Send::SendMsg(SendType::CheckOffline, {});
        EXPECT_EQ(time.GetDay(), 2) << c.zone;
        EXPECT_EQ(time.LogDay(), 2) << c.zone;
    }
}

TEST(TimeMgrStoredTimeTest, ADamagedFirstStartOrDayMarkIsLoggedAndRebuiltFromTheClock) {
    const LocalDateTime start = Local(2026, 3, 2, 10);
    // A negative number, the two ends of the signed 64-bit range and a word: three parse as
    // integers but are unusable as times, and the last does not parse.
    for (const char* damaged : {"-1", "9223372036854775807", "-9223372036854775808", "soon"}) {
        test::FreshRun run("Europe/Berlin", start);
        // A new capture for each value, so an error logged in an earlier pass cannot satisfy this
        // one.
        LogCapture logs;
        // The values must be stored before Init(). No CheckOffline is sent in this test, so the
        // repair has to happen during Init() or on the reads that follow.
        LocalSave::SetBool(TimeMgr::FIRST_LOGIN, true);
        LocalSave::SetString(TimeMgr::FIRST_LOGIN_TIME, damaged);
        LocalSave::SetString(TimeMgr::OPEN_TIME, damaged);
        TimeMgr& time = TimeMgr::Instance();
        time.Init();
        EXPECT_EQ(time.FirstLoginTime(), test::FreshRun::Now()) << damaged;
        EXPECT_EQ(time.FirstOpenTime(), std::to_string(test::FreshRun::At(Local(2026, 3, 1)))) << damaged;
        // The rebuilt mark is also written back, so the next start finds a usable value.
        EXPECT_EQ(LocalSave::GetString(TimeMgr::OPEN_TIME, ""), time.FirstOpenTime()) << damaged;
        EXPECT_EQ(time.GetDay(), 1) << damaged;
        EXPECT_TRUE(logs.Contains(LogLevel::Error, TimeMgr::FIRST_LOGIN_TIME)) << damaged;
        EXPECT_TRUE(logs.Contains(LogLevel::Error, TimeMgr::OPEN_TIME)) << damaged;
    }
}

TEST(TimeMgrClockTest, TimeStampsAndTextTimeStamps) {
    test::FreshRun run("Europe/Berlin", Local(2026, 7, 1, 12));
    const std::int64_t now = test::FreshRun::Now();
    EXPECT_EQ(TimeMgr::GetTimeStamp(true), now);
    EXPECT_EQ(TimeMgr::GetTimeStamp(false), now * 1000);
    EXPECT_EQ(TimeMgr::GetDateTime(std::string("60")), TimeMgr::GetDateTime(std::int64_t{60}));
    // Summer time in Berlin: noon local is 10:00 UTC.
    EXPECT_EQ(TimeMgr::GetDateTime(now).hour, 12);
    // The remainder is the time of day in UTC: 10 hours, or 36000 seconds.
    EXPECT_EQ(now % 86400, 10 * 3600);
}

TEST(TimeMgrClockTest, SecondsRoundHalfToEven) {
    test::FreshRun run("UTC", Local(1970, 1, 1));
    struct Case {
        double at;
        std::int64_t expected;
    };
    for (const Case& c : {Case{1.4, 1}, Case{1.5, 2}, Case{2.5, 2}, Case{2.6, 3}, Case{3.5, 4}}) {
        // Setting the clock back to 0 first keeps the advances from adding up across cases.
        Clock::UseManual(0);
        Clock::AdvanceManual(c.at);
        // Ties go to the even neighbour: 1.5 and 2.5 both give 2, while 3.5 gives 4. All these
        // values are exact in binary, so they are true ties.
        EXPECT_EQ(TimeMgr::GetTimeStamp(true), c.expected) << "at " << c.at;
    }
}

}  // namespace
}  // namespace sp
