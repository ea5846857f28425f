// The house advertisements in a whole game: asked for through the advertising manager, counted
// down on the frame loop's real time while the park stands still, closed by the player's press.
#include "app/HouseAds.h"

#include "core/SendType.h"
#include "platform/device/Device.h"
#include "platform/input/Input.h"
#include "platform/loop/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "services/AdManager.h"
#include "support/GameHarness.h"
#include "tables/RefLanguage.h"

#include <gtest/gtest.h>

#include <memory>

namespace sp {
namespace {

constexpr const char* MAIN = "MainWindow";

GameHarness::Options Saved(std::vector<std::pair<std::string, StoreValue>> values) {
    GameHarness::Options options;
    options.savedValues = std::move(values);
    return options;
}

// A whole game served by the house advertisements. The service is in place before the first
// frame, when the advertising manager starts it.
struct HouseAdGame {
    explicit HouseAdGame(GameHarness::Options options = {}) : game(std::move(options)) {
        AdService::Set(&ads.Service());
        game.Boot();
        ads.Install(game.Host());
        // The first advertisements load half a second of real time after start-up.
        game.AdvanceSeconds(1);
    }

    // A press in the middle of a part of a card, as the player makes it.
    bool PressOn(const HouseAdRect& r) {
        const float w = static_cast<float>(Device::ScreenWidth()), h = static_cast<float>(Device::ScreenHeight());
        const Vec2 screen{(r.x + r.width / 2) / HouseAdLayout::WIDTH * w, (1 - (r.y + r.height / 2) / HouseAdLayout::HEIGHT) * h};
        return game.Host().Press(screen);
    }

    HouseAds ads{HouseAdTiming{}};
    GameHarness game;
};

// Closing before the countdown ends earns nothing; closing after it earns the reward once. Either
// way the park stands still meanwhile, gets its speed back after, and nothing counts as the
// player being away.
TEST(HouseAdsTest, AVideoStopsTheParkAndRewardsOnlyAViewerWhoWaitsForTheEnd) {
    struct Case {
        double closeAfter;
        bool rewarded;
    };
    for (const Case c : {Case{2.0, false}, Case{5.5, true}}) {
        SCOPED_TRACE(c.closeAfter);
        HouseAdGame g;
        AdManager& manager = AdManager::Instance();
        ASSERT_TRUE(manager.IsReadyReward());
        const int offlineChecks = g.game.Bus().Count(SendType::CheckOffline);
        int rewards = 0;
        manager.ShowReward(AdType::Money, [&](const std::string&) { ++rewards; });
        ASSERT_NE(g.ads.Service().OpenCard(), nullptr);
        EXPECT_EQ(Time::TimeScale(), 0);

        const double gameTime = Time::TimeSinceStart();
        g.game.AdvanceSeconds(c.closeAfter);
        EXPECT_EQ(Time::TimeSinceStart(), gameTime) << "the park stands still under the card";
        EXPECT_EQ(rewards, c.rewarded ? 1 : 0);
        EXPECT_TRUE(g.PressOn(HouseAdLayout::For(AdFormat::Rewarded).close));
        g.game.AdvanceSeconds(3);

        EXPECT_EQ(g.ads.Service().OpenCard(), nullptr);
        EXPECT_EQ(Time::TimeScale(), 1);
        EXPECT_GT(Time::TimeSinceStart(), gameTime);
        EXPECT_EQ(rewards, c.rewarded ? 1 : 0);
        EXPECT_EQ(manager.RewardedCompleted(), c.rewarded ? 1 : 0);
        EXPECT_EQ(g.game.Bus().Count(SendType::VideoComplete), c.rewarded ? 1 : 0);
        EXPECT_TRUE(manager.IsReadyReward()) << "the next video is loaded after a close";
        EXPECT_EQ(g.game.Bus().Count(SendType::SaveLastTime), 0);
        EXPECT_EQ(g.game.Bus().Count(SendType::CheckOffline), offlineChecks);
    }
}

TEST(HouseAdsTest, APressWhileACardIsOpenNeverReachesTheGame) {
    HouseAdGame g;
    Node* settings = g.game.UiNode(MAIN, "top/BtnSetting");
    ASSERT_NE(settings, nullptr);
    int clicks = 0;
    settings->GetComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    const Vec2 onButton =
        Canvas::CanvasToScreen(RectTransform::LocalToCanvas(settings).Apply(RectTransform::LocalRect(settings).Center()));
    const Vec2 onPark{Device::ScreenWidth() / 2.0f, Device::ScreenHeight() / 2.0f};

    AdManager::Instance().ShowReward(AdType::Speed, [](const std::string&) {});
    ASSERT_NE(g.ads.Service().OpenCard(), nullptr);
    EXPECT_TRUE(g.game.Host().Press(onButton));
    EXPECT_TRUE(g.game.Host().Press(onPark));
    Input::BeginFrame();
    EXPECT_FALSE(Input::PressBegan()) << "the park heard a press";
    EXPECT_EQ(clicks, 0);

    g.game.AdvanceSeconds(6);
    g.PressOn(HouseAdLayout::For(AdFormat::Rewarded).button);
    ASSERT_EQ(g.ads.Service().OpenCard(), nullptr);
    EXPECT_TRUE(g.game.Host().Press(onButton));
    EXPECT_EQ(clicks, 1) << "with the card gone the same press reaches the button";
}

TEST(HouseAdsTest, CardsAndBannerShowThePlayersProgressAndTipsInTheirLanguage) {
    HouseAdGame g(Saved({{"Grade", std::int32_t{12}}, {"Gold", std::string("1500000")}}));
    ASSERT_NE(g.ads.Service().ShownBanner(), nullptr) << "the manager shows the banner once it has loaded";
    EXPECT_FALSE(g.ads.Service().ShownBanner()->content.title.empty());

    HouseAdContent progress = g.ads.Next(AdFormat::Rewarded);
    EXPECT_EQ(progress.title, "Level 12 with 1.5M gold");
    EXPECT_EQ(progress.body, "1 of 7 worlds open. Keep your visitors sliding!");
    EXPECT_EQ(progress.rewardEarned, "Reward earned");
    const HouseAdContent tip = g.ads.Next(AdFormat::Rewarded);
    EXPECT_FALSE(tip.icon.empty());
    EXPECT_NE(tip.title, progress.title) << "each card shows the next content";

    RefLanguage::SetCurLang(RefLanguage::LANG_CHINESE_SIMPLIFIED);
    for (int i = 0; i < 8; ++i) progress = g.ads.Next(AdFormat::Rewarded);
    RefLanguage::SetCurLang(RefLanguage::LANG_ENGLISH);
    EXPECT_EQ(progress.title, "等级12，拥有1.5M金币");
    EXPECT_EQ(progress.closedEarly, "提前关闭：没有奖励");
}

}  // namespace
}  // namespace sp
