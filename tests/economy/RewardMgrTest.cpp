/*
 * Drives the timed boosts on a simulated clock: how repeated grants add up, what is posted and
 * stored while a boost runs, and how it ends. Grants enter either through Reward or through a
 * RewardUp message, and playing frames with the run is what counts them down. The fixture installs
 * a vibration device before it initializes the manager. The restart tests drop the managers, or
 * restart the whole game through the harness, and compare the reloaded boost with the time read
 * just before.
 */
#include "economy/RewardMgr.h"

#include "support/BusSpy.h"
#include "support/FreshRun.h"
#include "core/LocalSave.h"
#include "core/Send.h"
#include "platform/headless/HeadlessVibration.h"
#include "platform/log/Log.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

namespace sp {
namespace {

using test::Local;

class RewardMgrTest : public ::testing::Test {
protected:
    RewardMgrTest() : run("Europe/Berlin", Local(2026, 3, 28, 10)) {
        VibrationDevice::Set(&vibration);
        RewardMgr::Instance().Init();
    }
    // The device belongs to this fixture, so the global pointer is cleared before the member is
    // destroyed.
    ~RewardMgrTest() override { VibrationDevice::Set(nullptr); }

    static RewardMgr& Rewards() { return RewardMgr::Instance(); }
    // Dereferences the pointer unchecked, so pass only types that have a boost entry, such as
    // Speed or Earn.
    static const RewardInfo& Info(RewardType type) { return *Rewards().GetRewardInfo(type); }

    test::FreshRun run;
    HeadlessVibration vibration;
};

TEST_F(RewardMgrTest, ResidentGrantsStackThreeHundredThenNineHundredAndRestartAfterItEnds) {
    Send::SendMsg(SendType::RewardUp, {RewardType::Resident});
    EXPECT_FLOAT_EQ(Info(RewardType::Resident).RewardTime(), 300.0f);
    EXPECT_EQ(Rewards().GetRewardTimes(RewardType::Resident), 1);

    // A second grant while the first still runs adds 900 seconds instead of 300. No frame is
    // played in between, so the sum is exactly 300 + 900 = 1200.
    Send::SendMsg(SendType::RewardUp, {RewardType::Resident});
    EXPECT_FLOAT_EQ(Info(RewardType::Resident).RewardTime(), 1200.0f);
    EXPECT_EQ(Rewards().GetRewardTimes(RewardType::Resident), 2);
    EXPECT_EQ(Rewards().GetGlobalValue(RewardType::Resident), 2);

    // One second more than the 1200 granted, so rounding over many frames cannot leave the boost
    // running.
    run.PlaySeconds(1201);
    EXPECT_FALSE(Rewards().IsRewardUp(RewardType::Resident));
    EXPECT_EQ(Rewards().GetRewardTimes(RewardType::Resident), 0);

    // The count fell back to zero, so this is a first grant again, worth 300 and not 900. The
    // range tolerates a fraction of a second below 300.
    Rewards().Reward(RewardType::Resident);
    EXPECT_GT(Info(RewardType::Resident).RewardTime(), 299.0f);
    EXPECT_LE(Info(RewardType::Resident).RewardTime(), 300.0f);
    EXPECT_EQ(Rewards().GetRewardTimes(RewardType::Resident), 1);
}

TEST_F(RewardMgrTest, EarnGrantedTwiceRunsTwoMinutesAndMeasuresProgressAgainstThem) {
    Rewards().Reward(RewardType::Earn);
    Rewards().Reward(RewardType::Earn);
    // Unlike Resident, both grants are worth the same: 60 + 60 = 120 seconds.
    EXPECT_FLOAT_EQ(Info(RewardType::Earn).RewardTime(), 120.0f);
    EXPECT_EQ(Rewards().GetRewardTimes(RewardType::Earn), 2);

    run.PlaySeconds(30);
    const float remaining = Info(RewardType::Earn).RewardTime();
    EXPECT_NEAR(remaining, 90.0f, 0.05f);
    // Progress is the time left over the whole granted time, about 90 / 120 = 0.75, and not over a
    // single grant of 60. Using the measured remainder keeps frame rounding out of the comparison.
    EXPECT_FLOAT_EQ(Rewards().GetProgress(RewardType::Earn), remaining / 120.0f);
    // Each grant asks for a medium haptic.
    EXPECT_EQ(vibration.Requests(), (std::vector<HapticType>{HapticType::MediumImpact, HapticType::MediumImpact}));
}

TEST_F(RewardMgrTest, AGrantAnnouncesTimeThenMultiplierAndTheEndAnnouncesOverThenMultiplierOne) {
    BusSpy spy({SendType::RewardTimeChange, SendType::RewardOver, SendType::GlobalValueChange});
    Rewards().Reward(RewardType::Exp);
    ASSERT_EQ(spy.Sequence(), (std::vector<SendType>{SendType::RewardTimeChange, SendType::GlobalValueChange}));
    EXPECT_EQ(spy.Messages()[1].payload.Get<RewardType>(0), RewardType::Exp);
    EXPECT_EQ(spy.Messages()[1].payload.Get<int>(1), 2);

    // Drops the posts of the grant, so what follows counts only the run and its end.
    spy.Clear();
    run.PlaySeconds(61);
    // Every frame while it runs tells the displays the time left; the last two posts end it.
    const auto& posts = spy.Messages();
    // Guards the index size - 2 below and requires at least one time change before the two closing
    // posts.
    ASSERT_GE(posts.size(), 3u);
    EXPECT_EQ(posts[posts.size() - 2].type, SendType::RewardOver);
    EXPECT_EQ(posts[posts.size() - 2].payload.Get<RewardType>(0), RewardType::Exp);
    EXPECT_EQ(posts.back().type, SendType::GlobalValueChange);
    EXPECT_EQ(posts.back().payload.Get<int>(1), 1);
    EXPECT_EQ(spy.Count(SendType::RewardOver), 1);
    EXPECT_EQ(Rewards().GetGlobalValue(RewardType::Exp), 1);
}

TEST_F(RewardMgrTest, TheRemainingTimeIsWrittenEveryFrame) {
    Rewards().Reward(RewardType::Speed);
    run.Frames(1);
    // Reads the store directly after a single frame, which shows that the value is saved during
    // play and not only at shutdown.
    const float afterOne = LocalSave::GetFloat("RewardSpeed", 0.0f);
    run.Frames(1);
    EXPECT_LT(LocalSave::GetFloat("RewardSpeed", 0.0f), afterOne);
    EXPECT_LT(afterOne, 60.0f);
}

TEST_F(RewardMgrTest, ARunningBoostSurvivesARestartWithItsRemainingTime) {
    Rewards().Reward(RewardType::Speed);
    run.PlaySeconds(30);
    const float left = Info(RewardType::Speed).RewardTime();

    // Ends the managers, so the values checked after Init must come from the store.
    test::FreshRun::EndManagers();
    // Time away does not run a boost down.
    Clock::AdvanceManual(3600);
    Rewards().Init();
    EXPECT_TRUE(Rewards().IsRewardUp(RewardType::Speed));
    // About 30 seconds were left and an hour has passed on the clock, so any countdown by wall
    // time would have ended the boost.
    EXPECT_FLOAT_EQ(Info(RewardType::Speed).RewardTime(), left);
    EXPECT_EQ(Rewards().GetGlobalValue(RewardType::Speed), 2);
    EXPECT_EQ(Rewards().GetRewardTimes(RewardType::Speed), 1);

    run.PlaySeconds(10);
    EXPECT_NEAR(Info(RewardType::Speed).RewardTime(), left - 10.0f, 0.05f);
}

TEST_F(RewardMgrTest, TypesThatAreNoBoostAnswerNeutrallyAndLog) {
    LogCapture log;
    // The neutral multiplier is 1, which leaves a product unchanged.
    EXPECT_EQ(Rewards().GetGlobalValue(RewardType::Coin), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "can't get the global value from Coin"));
    EXPECT_FALSE(Rewards().IsRewardUp(RewardType::Item));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Error: can not find the reward type:Item"));
    // The count is -1 for a type without a boost, while a boost that is merely not running answers
    // 0.
    EXPECT_EQ(Rewards().GetRewardTimes(RewardType::Coin), -1);
    EXPECT_EQ(Rewards().GetProgress(RewardType::Coin), 0.0f);
    Rewards().Reward(RewardType::Coin);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "can't get the reward value from Coin"));
}

TEST(RewardMgrStartUpTest, ABoostGrantedInPlaySurvivesARestartOfTheGame) {
    GameHarness game;
    game.Boot();
    Send::SendMsg(SendType::RewardUp, {RewardType::Speed});
    Send::SendMsg(SendType::RewardUp, {RewardType::Speed});
    game.AdvanceSeconds(30);
    const float left = RewardMgr::Instance().GetRewardInfo(RewardType::Speed)->RewardTime();
    // Two grants of 60 seconds less 30 seconds of play.
    EXPECT_NEAR(left, 90.0f, 0.05f);

    game.Restart();
    // Looked up again after the restart, so the checks read what the new start loaded.
    const RewardInfo& speed = *RewardMgr::Instance().GetRewardInfo(RewardType::Speed);
    EXPECT_TRUE(speed.IsRewardUp());
    EXPECT_FLOAT_EQ(speed.RewardTime(), left);
    // The number of grants is restored along with the time.
    EXPECT_EQ(speed.Times(), 2);
    EXPECT_EQ(RewardMgr::Instance().GetGlobalValue(RewardType::Speed), 2);
    game.AdvanceSeconds(10);
    EXPECT_NEAR(speed.RewardTime(), left - 10.0f, 0.05f);
}

}  // namespace
}  // namespace sp
