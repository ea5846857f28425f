/*
 * Drives the tutorial step manager through the message bus and watches what it announces. A
 * RequestShowGuide message asks for a step, StartShowGuide is what the manager sends in answer,
 * and CompleteGuide ends the step on screen. The tests pin the step order, the one-second wait
 * after a completion, what is stored across a restart, and how ids that are unknown or already
 * taken are treated. Managers are singletons, so a test calls Start before using them, and values
 * it wants loaded go into LocalSave first.
 */
#include "economy/GuideMgr.h"

#include "support/BusSpy.h"
#include "support/FreshRun.h"
#include "core/LocalSave.h"
#include "core/Send.h"
#include "economy/GradeMgr.h"
#include "platform/log/Log.h"
#include "platform/scene/Component.h"

#include <gtest/gtest.h>

namespace sp {
namespace {

using test::Local;

class GuideMgrTest : public ::testing::Test {
protected:
    // Pins the clock to 10:00 on 28 March 2026 in Berlin; tests move it with AdvanceManual or
    // PlaySeconds.
    GuideMgrTest() : run("Europe/Berlin", Local(2026, 3, 28, 10)) {}

    static void Start() {
        // The grade comes up ahead of the guides because the guides' starting state depends on the
        // player's level.
        GradeMgr::Instance().Init();
        GuideMgr::Instance().InitData();
        GuideMgr::Instance().InitMsg();
    }
    static void Request(GuideId id, bool show = true) {
        Send::SendMsg(SendType::RequestShowGuide, {show, static_cast<int>(id)});
    }
    static void CompleteShown(GuideId id) { Send::SendMsg(SendType::CompleteGuide, {static_cast<int>(id)}); }
    static GuideMgr& Guides() { return GuideMgr::Instance(); }

    test::FreshRun run;
};

TEST_F(GuideMgrTest, StepsShowOnlyInOrderAndOneAtATime) {
    Start();
    BusSpy spy({SendType::StartShowGuide});

    Request(GuideId::SlideUpgradeBtn);
    EXPECT_EQ(spy.Count(SendType::StartShowGuide), 0);

    Request(GuideId::Slide);
    ASSERT_EQ(spy.Count(SendType::StartShowGuide), 1);
    EXPECT_TRUE(Guides().IsShowing());
    // While one step shows, no other request gets through.
    Clock::AdvanceManual(5);
    // Five seconds have gone by, so this refusal cannot come from the one-second wait after a
    // completion; the step still on screen causes it.
    Request(GuideId::SlideUpgradeBtn);
    EXPECT_EQ(spy.Count(SendType::StartShowGuide), 1);

    CompleteShown(GuideId::Slide);
    EXPECT_TRUE(Guides().IsComplete(GuideId::Slide));
    EXPECT_FALSE(Guides().IsShowing());
    // Step 7 waits for step 6 whatever the time.
    Clock::AdvanceManual(5);
    Request(GuideId::RoleBtn);
    EXPECT_EQ(spy.Count(SendType::StartShowGuide), 1);
    Request(GuideId::SlideUpgradeBtn);
    ASSERT_EQ(spy.Count(SendType::StartShowGuide), 2);
    // Value 0 of the payload is the show flag and value 1 the step id, so SlideUpgradeBtn arrives
    // as 1.
    EXPECT_EQ(spy.Messages().back().payload.Get<int>(1), 1);
    EXPECT_TRUE(spy.Messages().back().payload.Get<bool>(0));
}

TEST_F(GuideMgrTest, AStepCompletedThisSecondLetsTheNextOneShowOnceTheSecondHasPassed) {
    Start();
    // Completes the earlier steps directly, all stamped with the current second, which is what
    // holds the next request back.
    for (int id = 0; id <= 4; ++id) Guides().GetGuideInfo(id)->SetIsComplete(true);
    BusSpy spy({SendType::StartShowGuide});

    Request(GuideId::MoneyBonus);
    EXPECT_EQ(spy.Count(SendType::StartShowGuide), 0);
    run.PlaySeconds(0.5);
    EXPECT_EQ(spy.Count(SendType::StartShowGuide), 0);
    // No second request is sent: the refused one is kept and goes through by itself, here 1.2
    // seconds after the completions.
    run.PlaySeconds(0.7);
    ASSERT_EQ(spy.Count(SendType::StartShowGuide), 1);
    EXPECT_EQ(spy.Messages().back().payload.Get<int>(1), static_cast<int>(GuideId::MoneyBonus));
}

TEST_F(GuideMgrTest, CompletionIsRememberedAcrossARestart) {
    Start();
    Request(GuideId::Slide);
    CompleteShown(GuideId::Slide);
    const std::int64_t when = Guides().GetGuideInfo(GuideId::Slide)->CompleteTime();
    EXPECT_EQ(when, test::FreshRun::Now());

    // Ends the managers but keeps LocalSave, so what Start finds next must have been stored.
    test::FreshRun::EndManagers();
    Start();
    EXPECT_TRUE(Guides().IsComplete(GuideId::Slide));
    EXPECT_FALSE(Guides().IsComplete(GuideId::SlideUpgradeBtn));
    EXPECT_EQ(Guides().GetGuideInfo(GuideId::Slide)->CompleteTime(), when);
    EXPECT_EQ(Guides().CompletedCount(), 1);
}

TEST_F(GuideMgrTest, AnEarlierPlayerAtLevelTwoSkipsTheTutorial) {
    LocalSave::SetInt("Grade", 2);
    Start();
    EXPECT_EQ(Guides().CompletedCount(), GUIDE_COUNT);
    for (int id = 0; id < GUIDE_COUNT; ++id) EXPECT_EQ(LocalSave::GetInt("GuideKey" + std::to_string(id), 0), 1);
    EXPECT_TRUE(LocalSave::GetBool(GuideMgr::newUserKey, false));
}

TEST_F(GuideMgrTest, AFreshPlayerWhoLaterLevelsUpKeepsTheTutorial) {
    Start();
    // Level 5 is above the level that skips the tutorial for an earlier player, so the restart has
    // to tell the two kinds of player apart by more than the level.
    GradeMgr::Instance().SetCurGrade(5);
    test::FreshRun::EndManagers();
    Start();
    EXPECT_EQ(Guides().CompletedCount(), 0);
}

class Target : public Component {};

TEST_F(GuideMgrTest, TheFirstTargetOfAStepIsKeptAndHidingAlwaysAnnounces) {
    Start();
    Node* node = Scene::Get().CreateRoot("buttons");
    Target* first = node->AddComponent<Target>();
    Target* second = node->AddComponent<Target>();
    // A request with show set to false still registers the component carried as its third value.
    Send::SendMsg(SendType::RequestShowGuide, {false, 3, first});
    Send::SendMsg(SendType::RequestShowGuide, {false, 3, second});
    EXPECT_EQ(Guides().TryGetImg(3), first);

    BusSpy spy({SendType::StartShowGuide});
    // Lift has id 2 and its earlier steps are not complete, yet hiding is announced: the order
    // rule applies to showing.
    Request(GuideId::Lift, false);
    ASSERT_EQ(spy.Count(SendType::StartShowGuide), 1);
    EXPECT_FALSE(spy.Messages()[0].payload.Get<bool>(0));
    EXPECT_EQ(spy.Messages()[0].payload.Get<int>(1), 2);
    EXPECT_FALSE(Guides().IsShowing());
}

TEST_F(GuideMgrTest, UnknownStepsAreLoggedAndCountAsComplete) {
    Start();
    LogCapture log;
    EXPECT_TRUE(Guides().IsComplete(99));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "not exit the guide info id:99"));
    // Lift is already registered as NotEnforce. The duplicate asks for Enforce, so the type check
    // below proves that the first entry stays in place.
    Guides().AddGuide(std::make_unique<GuideInfo>(GuideId::Lift, TGuide::Enforce, false, "", "again"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Can not add the same guide id:2"));
    EXPECT_EQ(Guides().GetGuideInfo(GuideId::Lift)->GuideType(), TGuide::NotEnforce);
}

}  // namespace
}  // namespace sp
