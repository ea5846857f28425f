#include "economy/RateMgr.h"

#include "support/FreshRun.h"
#include "core/LocalSave.h"
#include "platform/services/RatingService.h"

#include <gtest/gtest.h>

namespace sp {
namespace {

using test::Local;

class RateMgrTest : public ::testing::Test {
protected:
    RateMgrTest() : run("Europe/Berlin", Local(2026, 3, 28, 10)) { Start(); }
    // A new run, with a window that opens (or not) and counts its openings.
    void Start() {
        RateMgr::Instance().Init();
        RateMgr::Instance().SetWindowOpener([this] {
            ++opened;
            return windowOpens;
        });
    }
    static RateMgr& Rate() { return RateMgr::Instance(); }
    test::FreshRun run;
    int opened = 0;
    bool windowOpens = true;
};

TEST_F(RateMgrTest, PromptsAtThreeSixAndTenWithEightHourGapsAfterTheFirstTwoMinutes) {
    struct Step {
        double wait;  // seconds since the previous step
        int grade;  // 0: no level change
        int countAfter;
    };
    const Step steps[] = {
        {60, 3, 0},        // level 3 in the first two minutes: nothing, and it is not remembered
        {61, 0, 0},        // the two minutes pass without a level change
        {0, 4, 1},         // the next level change after the two minutes
        {3600, 6, 1},      // within eight hours of the first prompt
        {7 * 3600, 7, 2},  // eight hours after it
        {8 * 3600, 9, 2},  // below level 10
        {0, 10, 3},
        {8 * 3600, 20, 3},  // three prompts at most
    };
    for (const Step& s : steps) {
        Clock::AdvanceManual(s.wait);
        if (s.grade > 0) Rate().ShowRate(s.grade);
        EXPECT_EQ(Rate().RateCount(), s.countAfter) << "at grade " << s.grade;
        EXPECT_EQ(opened, s.countAfter) << "at grade " << s.grade;
    }
    EXPECT_EQ(LocalSave::GetInt(RateMgr::RATE_COUNT_KEY, 0), 3);
}

TEST_F(RateMgrTest, APromptCountsOnlyWhenItsWindowOpened) {
    Clock::AdvanceManual(RateMgr::QUIET_START);
    windowOpens = false;
    Rate().ShowRate(3);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(Rate().RateCount(), 0);
    EXPECT_EQ(Rate().LastRateTime(), 0);
    EXPECT_FALSE(LocalSave::HasKey(RateMgr::RATE_COUNT_KEY));

    windowOpens = true;
    Rate().ShowRate(4);
    EXPECT_EQ(Rate().RateCount(), 1);
    EXPECT_EQ(Rate().LastRateTime(), test::FreshRun::Now());
}

TEST_F(RateMgrTest, WithoutAWindowLayerNothingIsCounted) {
    Rate().SetWindowOpener(nullptr);
    Clock::AdvanceManual(RateMgr::QUIET_START);
    Rate().ShowRate(3);
    EXPECT_EQ(Rate().RateCount(), 0);
}

TEST_F(RateMgrTest, ARatedOrFullySilencedInstallationIsNeverAsked) {
    for (auto setup : {+[] { LocalSave::SetBool(RateMgr::HAS_RATING_KEY, true); },
                       +[] { LocalSave::SetInt(RateMgr::RATE_COUNT_KEY, 3); }}) {
        setup();
        test::FreshRun::EndManagers();
        Start();
        const int before = Rate().RateCount();
        Clock::AdvanceManual(86400);
        Rate().ShowRate(10);
        EXPECT_EQ(Rate().RateCount(), before);
        LocalSave::DeleteAll();
    }
}

TEST_F(RateMgrTest, TheFirstStartIsKeptAndEachStartIsNoted) {
    const std::int64_t first = test::FreshRun::Now();
    Clock::AdvanceManual(3600);
    test::FreshRun::EndManagers();
    Rate().Init();
    EXPECT_EQ(Rate().FirstTime(), first);
    EXPECT_EQ(Rate().OpenTime(), first + 3600);
    EXPECT_EQ(LocalSave::GetLong(RateMgr::OPEN_TIME_KEY, 0), first + 3600);
}

TEST_F(RateMgrTest, AgreeingOpensThePlatformDialog) {
    LogRatingService service;
    RatingService::Set(&service);
    Rate().Rate();
    RatingService::Set(nullptr);
    EXPECT_EQ(service.RequestCount(), 1);
}

}  // namespace
}  // namespace sp
