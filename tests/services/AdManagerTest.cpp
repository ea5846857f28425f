/*
 * Runs the ad manager against a scripted ad service inside a booted game, and checks when
 * interstitials and videos show, who is rewarded and what is reported. A test picks the script,
 * boots the harness, then moves time: Tick lets loads and shows finish, AdvanceSeconds passes the
 * spacing and retry timers. Results are read back from the manager's counters, the message bus,
 * the log and the event journal.
 */
#include "services/AdManager.h"

#include "core/SendType.h"
#include "services/GpLog.h"
#include "support/EventNames.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sp {
namespace {

// Harness options with a chosen ad script. The latency is counted in frames, so tests that raise
// it must tick longer before looking at a result.
GameHarness::Options WithAds(AdScript script, int latencyFrames = 0) {
    GameHarness::Options options;
    options.ads = script;
    options.adLatencyFrames = latencyFrames;
    return options;
}

TEST(AdManagerTest, InterstitialsWaitAMinuteAndStayAMinuteApart) {
    GameHarness game;
    game.Boot();
    AdManager& ads = AdManager::Instance();
    struct Step {
        double advance;
        // A running total, so a refused request repeats the previous number.
        int shownAfterAsking;
    };
    // Asked at 30 s, 61 s, 91 s and 122 s of the run.
    const std::vector<Step> steps = {{30, 0}, {31, 1}, {30, 1}, {31, 2}};
    // The ask at 30 s is too early in the run. The one at 61 s shows, the one at 91 s comes just
    // 30 s later and is refused, and the one at 122 s is 61 s after the last show, so the total
    // runs 0, 1, 1, 2.
    for (const Step& step : steps) {
        game.AdvanceSeconds(step.advance);
        ads.ShowInterAD();
        EXPECT_EQ(ads.InterstitialsShown(), step.shownAfterAsking) << "after " << step.advance << " s more";
    }
    EXPECT_EQ(game.Ads().Shown(AdFormat::Interstitial), 2);
}

TEST(AdManagerTest, RemovedAdsNeverShowAnInterstitialButKeepVideosAndBanner) {
    GameHarness::Options options;
    options.savedValues = {{AdManager::REMOVE_AD_KEY, StoreValue{1}}};
    GameHarness game(options);
    game.Boot();
    // 200 s is well past the first minute's wait, so the zero below comes from the saved removal
    // flag and not from the spacing.
    game.AdvanceSeconds(200);
    AdManager::Instance().ShowInterAD();
    EXPECT_EQ(AdManager::Instance().InterstitialsShown(), 0);
    EXPECT_TRUE(AdManager::Instance().IsReadyReward());
    EXPECT_TRUE(AdManager::Instance().IsShowBanner());
}

TEST(AdManagerTest, AWatchedVideoRewardsItsAskerOnceAndPostsVideoComplete) {
    GameHarness game;
    game.Boot();
    game.Tick(2);
    AdManager& ads = AdManager::Instance();
    ASSERT_TRUE(ads.IsReadyReward());
    std::vector<std::string> calls;
    ads.ShowReward(AdType::Money, [&](const std::string& text) { calls.push_back(text); });
    game.Tick(2);
    // Comparing the whole vector also proves that the callback ran once: a second call would add
    // an element.
    EXPECT_EQ(calls, std::vector<std::string>{""});
    EXPECT_EQ(game.Bus().Count(SendType::VideoComplete), 1);
    EXPECT_EQ(ads.RewardedShown(), 1);
    EXPECT_EQ(ads.RewardedCompleted(), 1);
    EXPECT_EQ(ads.LastAdType(), AdType::Money);
}

TEST(AdManagerTest, OnlyTheLatestAskerIsRewarded) {
    GameHarness game(WithAds(AdScript::Ready, 1));
    game.Boot();
    game.Tick(4);
    AdManager& ads = AdManager::Instance();
    ASSERT_TRUE(ads.IsReadyReward());
    int first = 0;
    int second = 0;
    ads.ShowReward(AdType::Money, [&](const std::string&) { ++first; });
    // Both requests are made with no tick between them, so the second callback takes the place of
    // the first before a result is delivered.
    ads.ShowReward(AdType::Speed, [&](const std::string&) { ++second; });
    game.Tick(6);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(ads.LastAdType(), AdType::Speed);
}

TEST(AdManagerTest, AClosedVideoLoadsTheNextAtOnceAndRestartsTheInterstitialSpacing) {
    GameHarness game;
    game.Boot();
    game.AdvanceSeconds(61);
    AdManager& ads = AdManager::Instance();
    // Boot has already created rewarded ads, so the test compares against this count instead of a
    // fixed total.
    const int createdBefore = game.Ads().Created(AdFormat::Rewarded);
    ads.ShowReward(AdType::Exp, [](const std::string&) {});
    game.Tick(2);
    EXPECT_EQ(game.Ads().Created(AdFormat::Rewarded), createdBefore + 1);
    EXPECT_TRUE(ads.IsReadyReward());
    // At 61 s an interstitial would be due by the run's own clock. It is refused because the video
    // that just closed started the minute again.
    ads.ShowInterAD();
    EXPECT_EQ(ads.InterstitialsShown(), 0);
}

TEST(AdManagerTest, ScriptsWithoutAWatchedVideoGrantNothing) {
    struct Case {
        AdScript script;
        bool ready;
        // Null means the log is not checked for that script, not that it must hold no errors.
        const char* errorLogged;
    };
    const std::vector<Case> cases = {
        {AdScript::None, false, nullptr},
        {AdScript::Fail, false, "reward load fail: scripted service: no ad to show"},
        {AdScript::NoReward, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(AdScriptName(c.script)));
        // Built inside the loop so that a case starts with its own counters and bus. The manager
        // is fetched again after Boot for the same reason.
        GameHarness game(WithAds(c.script));
        game.Boot();
        game.Tick(3);
        AdManager& ads = AdManager::Instance();
        EXPECT_EQ(ads.IsReadyReward(), c.ready);
        int rewarded = 0;
        // Asked even when no video is ready, so the None and Fail cases cover a request that
        // cannot be met, while NoReward covers a video that is ready but earns nothing.
        ads.ShowReward(AdType::Offline, [&](const std::string&) { ++rewarded; });
        game.Tick(3);
        EXPECT_EQ(rewarded, 0);
        EXPECT_EQ(game.Bus().Count(SendType::VideoComplete), 0);
        if (c.errorLogged) {
            EXPECT_TRUE(game.Logs().Contains(LogLevel::Error, c.errorLogged));
        }
    }
}

TEST(AdManagerTest, FailedLoadsAreRetriedEveryThirtySeconds) {
    GameHarness game(WithAds(AdScript::Fail));
    game.Boot();
    game.Tick(2);
    const int created = game.Ads().Created(AdFormat::Rewarded);
    // 31 s is long enough for one thirty-second retry and too short for two, hence exactly one
    // more rewarded ad.
    game.AdvanceSeconds(31);
    EXPECT_EQ(game.Ads().Created(AdFormat::Rewarded), created + 1);
    // This is a total since boot: the first banner load and its one retry.
    EXPECT_EQ(game.Ads().Created(AdFormat::Banner), 2);
}

TEST(AdManagerTest, ALoadedBannerMakesRoomOnTheMainScreen) {
    GameHarness game;
    game.Boot();
    game.Tick(3);
    EXPECT_TRUE(AdManager::Instance().IsShowBanner());
    EXPECT_EQ(game.Bus().Count(SendType::LoadBanner), 1);
    EXPECT_TRUE(game.Logs().Contains(LogLevel::Info, "HandleAdLoaded event received"));
}

TEST(AdManagerTest, AVideoOfNoPlacementIsLoggedAsUnregistered) {
    // A saved level marks a returning player. A fresh start would put level_achieved in the
    // journal and break the exact list of names at the end.
    GameHarness game(GameHarness::Options::WithSaved({{"Grade", 2}}));
    game.Boot();
    game.Tick(2);
    AdManager::Instance().ShowReward(AdType::None, [](const std::string&) {});
    game.Tick(2);
    EXPECT_TRUE(game.Logs().Contains(LogLevel::Error, "The type of None do not register event"));
    // The video still counts towards the milestones, but no placement event goes out.
    EXPECT_EQ(GpLog::Instance().RewardCount(), 1);
    EXPECT_EQ(test::AppEventNames(game.Events()), (std::vector<std::string>{"AdClick", "AdComplete"}));
}

TEST(AdManagerTest, AWatchedVideoReportsClickCompletionItsPlacementAndThePlayerLevel) {
    // The placement names follow no single pattern (Exp ends in bonus_xp, Role has no
    // rewarded_shown), so they are spelled out here and cannot be built from the type's name.
    const std::vector<std::pair<AdType, std::string>> cases = {
        {AdType::Money, "ad_bonus_money_rewarded_shown"}, {AdType::Speed, "ad_bonus_speed_rewarded_shown"},
        {AdType::Exp, "rewarded_shown_bonus_xp"},         {AdType::LevelUp, "ad_levelup_rewarded_shown"},
        {AdType::Offline, "ad_offline_rewarded_shown"},   {AdType::Flying, "ad_bonus_flying_rewarded_shown"},
        {AdType::Boost_5, "ad_boost_5_rewarded_shown"},   {AdType::Boost_15, "ad_boost_15_rewarded_shown"},
        {AdType::Role, "ad_boost_role"},                  {AdType::Sign, "ad_boost_sign"},
        {AdType::Turntable, "ad_boost_turntable"}};
    for (const auto& [type, placementEvent] : cases) {
        // Level 7 keeps the fresh-start level event out of the list and is also the value expected
        // in the Level parameter below.
        GameHarness game(GameHarness::Options::WithSaved({{"Grade", 7}}));
        game.Boot();
        game.Tick(2);
        AdManager::Instance().ShowReward(type, [](const std::string&) {});
        game.Tick(2);
        EXPECT_EQ(test::AppEventNames(game.Events()),
                  (std::vector<std::string>{"AdClick", "AdComplete", placementEvent, "ad_rewarded_shown"}))
            << ToString(type);
        const auto shown = test::EntriesNamed(game.Events(), "ad_rewarded_shown");
        // Stops here when the event is missing, since the next line reads the first element.
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].params.at("Level"), EventValue{std::int64_t{7}});
        EXPECT_EQ(test::EntriesNamed(game.Events(), "AdComplete")[0].params.at("type"),
                  EventValue{std::string(ToString(type))});
        EXPECT_EQ(GpLog::Instance().RewardCount(), 1);
    }
}

TEST(AdManagerTest, AShownInterstitialIsReported) {
    GameHarness game;
    game.Boot();
    game.AdvanceSeconds(61);
    AdManager::Instance().ShowInterAD();
    // Asserted first so that a refused interstitial is not mistaken for one that was shown but not
    // reported.
    ASSERT_EQ(AdManager::Instance().InterstitialsShown(), 1);
    EXPECT_EQ(test::EntriesNamed(game.Events(), "InterAd_StartShow").size(), 1u);
}

}  // namespace
}  // namespace sp
