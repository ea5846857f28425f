#include "core/Send.h"
#include "core/ToolMgr.h"
#include "economy/CurrencyMgr.h"
#include "economy/GradeMgr.h"
#include "economy/GuideId.h"
#include "economy/GuideMgr.h"
#include "economy/OfflineMgr.h"
#include "economy/RoleMgr.h"
#include "economy/SignMgr.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "services/AdManager.h"
#include "support/EventNames.h"
#include "support/GameHarness.h"
#include "ui/WindowMgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace sp {
namespace {

using Options = GameHarness::Options;

constexpr const char* MAIN = "MainWindow";
constexpr const char* COLLECT = "CollectWindow";
constexpr const char* SECOND_DAY = "SecondDayWindow";
constexpr std::int64_t HOUR = 3600;
constexpr std::int64_t DAY = 24 * HOUR;

// A player at this level whose experience bar is full, with the tutorial up to the level-up done.
GameHarness::SavedValues ReadyToLevelUp(int level) {
    GameHarness::SavedValues values{{"Grade", level}, {"Cur_Exp", std::string("1e9")}};
    for (int id = 0; id <= static_cast<int>(GuideId::GradeUpgradeBtn); ++id)
        values.emplace_back("GuideKey" + std::to_string(id), 1);
    return values;
}

// A player who left three hours ago, the tutorial behind them (its steps close other windows);
// the first start was `firstStartAgo` seconds before now.
GameHarness::SavedValues AwayThreeHours(std::int64_t firstStartAgo = 3 * HOUR) {
    const std::int64_t now = Options{}.now;
    GameHarness::SavedValues values{{OfflineMgr::LAST_SAVE_TIME, std::to_string(now - 3 * HOUR)},
                                    {"FirstLoginKey", std::to_string(now - firstStartAgo)}};
    for (int id = 0; id <= static_cast<int>(GuideId::MapBtn); ++id) values.emplace_back("GuideKey" + std::to_string(id), 1);
    return values;
}

// Every gold gain the game paid out since the bus was last cleared.
std::vector<double> GoldGains(GameHarness& game) {
    std::vector<double> gains;
    for (const auto& m : game.Bus().Messages())
        if (m.type == SendType::GoldChange && m.payload.Get<double>(0) > 0) gains.push_back(m.payload.Get<double>(0));
    return gains;
}

int TimesPaid(GameHarness& game, double amount) {
    const auto gains = GoldGains(game);
    return static_cast<int>(std::count(gains.begin(), gains.end(), amount));
}

std::string SpriteOf(GameHarness& game, const std::string& window, const std::string& path) {
    Node* node = game.UiNode(window, path);
    const Image* image = node ? node->GetComponent<Image>() : nullptr;
    return image && image->GetSprite() ? image->GetSprite()->name : "";
}

bool CollectEnabled(GameHarness& game) {
    Node* node = game.UiNode(COLLECT, "Bg/BtnCollect");
    return node && node->GetComponent<Button>()->Enabled();
}

TEST(CollectWindowTest, TheLevelUpPaysItsBonusOnceOrTripledForAVideoAndRaisesTheLevel) {
    struct Case {
        const char* name;
        int level;
        const char* press;
        int multiplier;
        int videos;
    };
    const Case cases[] = {
        {"plain collect", 2, "Bg/BtnClose", 1, 0},
        {"video collect", 2, "Bg/BtnCollect", 3, 1},
        {"first level-up tripled free", 1, "Bg/BtnCollect", 3, 0},
    };
    for (const Case& c : cases) {
        GameHarness game(Options::WithSaved(ReadyToLevelUp(c.level)));
        game.Boot();
        const double bonus = OfflineMgr::Instance().GetEarn() / 3;
        ASSERT_TRUE(game.Press(MAIN, "top/btnLevelUp")) << c.name;
        game.Tick();
        ASSERT_TRUE(WindowMgr::Instance().IsOpen(COLLECT)) << c.name;
        EXPECT_EQ(game.TextOf(COLLECT, "Bg/TxtTittle"), "LEVEL UP") << c.name;
        EXPECT_EQ(game.TextOf(COLLECT, "Bg/TxtCoin"), ToolMgr::GetCoinString(bonus)) << c.name;
        EXPECT_FALSE(game.IsShown(COLLECT, "SecondLogin")) << c.name;
        game.AdvanceSeconds(1.6);
        game.Bus().Clear();

        EXPECT_TRUE(game.Press(COLLECT, c.press)) << c.name;
        game.AdvanceSeconds(0.5);

        EXPECT_EQ(TimesPaid(game, bonus * c.multiplier), 1) << c.name;
        EXPECT_EQ(TimesPaid(game, bonus * (4 - c.multiplier)), 0) << c.name;
        EXPECT_EQ(AdManager::Instance().RewardedCompleted(), c.videos) << c.name;
        EXPECT_FALSE(WindowMgr::Instance().IsOpen(COLLECT)) << c.name;
        EXPECT_EQ(GradeMgr::Instance().CurGrade(), c.level + 1) << c.name;
        EXPECT_EQ(GradeMgr::Instance().CurExp(), 0.0) << c.name;
        EXPECT_EQ(game.TextOf(MAIN, "top/TxtLevel"), "Lv " + std::to_string(c.level + 1)) << c.name;
        EXPECT_TRUE(GuideMgr::Instance().IsComplete(GuideId::GradeUpgradeCollect)) << c.name;

        // The next level is offered once its bar is full, with the bonus of the new level.
        GradeMgr::Instance().SetCurExp(GradeMgr::Instance().MaxExp());
        game.Tick();
        ASSERT_TRUE(game.Press(MAIN, "top/btnLevelUp")) << c.name;
        game.Tick();
        EXPECT_EQ(game.TextOf(COLLECT, "Bg/TxtCoin"), ToolMgr::GetCoinString(OfflineMgr::Instance().GetEarn() / 3))
            << c.name;
    }
}

TEST(CollectWindowTest, TheLevelUpCloseButtonWaitsASecondThenGrowsIn) {
    GameHarness game(Options::WithSaved(ReadyToLevelUp(2)));
    game.Boot();
    ASSERT_TRUE(game.Press(MAIN, "top/btnLevelUp"));
    game.AdvanceSeconds(0.9);
    EXPECT_FALSE(game.IsShown(COLLECT, "Bg/BtnClose"));
    EXPECT_FALSE(game.Press(COLLECT, "Bg/BtnClose"));
    game.AdvanceSeconds(0.35);
    ASSERT_TRUE(game.IsShown(COLLECT, "Bg/BtnClose"));
    const float growing = game.UiNode(COLLECT, "Bg/BtnClose")->LocalScale().x;
    EXPECT_GT(growing, 0.0f);
    EXPECT_LT(growing, 1.0f);
    game.AdvanceSeconds(0.5);
    EXPECT_FLOAT_EQ(game.UiNode(COLLECT, "Bg/BtnClose")->LocalScale().x, 1.0f);
}

TEST(CollectWindowTest, TheCollectButtonFollowsTheVideoExceptForTheFreeFirstLevelUp) {
    struct Case {
        const char* name;
        AdScript ads;
        int level;
        const char* sprite;
        bool enabled;
        bool free;
    };
    const Case cases[] = {
        {"video loaded", AdScript::Ready, 2, "collect", true, false},
        {"no video", AdScript::None, 2, "collect_off", false, false},
        {"first level-up needs none", AdScript::None, 1, "collect_noad", true, true},
    };
    for (const Case& c : cases) {
        Options options = Options::WithSaved(ReadyToLevelUp(c.level));
        options.ads = c.ads;
        GameHarness game(options);
        game.Boot();
        ASSERT_TRUE(game.Press(MAIN, "top/btnLevelUp")) << c.name;
        game.AdvanceSeconds(0.5);
        EXPECT_EQ(SpriteOf(game, COLLECT, "Bg/BtnCollect"), c.sprite) << c.name;
        EXPECT_EQ(CollectEnabled(game), c.enabled) << c.name;
        EXPECT_EQ(game.IsShown(COLLECT, "Bg/BtnCollect/txtFree"), c.free) << c.name;
    }
}

TEST(CollectWindowTest, AVideoThatLoadsWhileTheWindowIsOpenEnablesTheButtonWithinAFifthOfASecond) {
    Options options = Options::WithSaved(ReadyToLevelUp(2));
    options.ads = AdScript::None;
    GameHarness game(options);
    game.Boot();
    ASSERT_TRUE(game.Press(MAIN, "top/btnLevelUp"));
    game.Tick();
    ASSERT_FALSE(CollectEnabled(game));
    game.Bus().Clear();
    EXPECT_TRUE(game.Press(COLLECT, "Bg/BtnCollect"));
    game.Tick();
    const double bonus = OfflineMgr::Instance().GetEarn() / 3;
    EXPECT_EQ(TimesPaid(game, bonus), 0);
    EXPECT_EQ(TimesPaid(game, bonus * 3), 0);
    EXPECT_TRUE(WindowMgr::Instance().IsOpen(COLLECT));

    game.Ads().SetScript(AdScript::Ready);
    // The next reload check asks for a video; it loads at once.
    game.AdvanceSeconds(AdManager::RELOAD_SECONDS + 0.3);
    EXPECT_TRUE(CollectEnabled(game));
    EXPECT_EQ(SpriteOf(game, COLLECT, "Bg/BtnCollect"), "collect");
}

TEST(CollectWindowTest, ThreeHoursAwayOffersWelcomeBackAndTheVideoPaysThreeTimesOnce) {
    GameHarness game(Options::WithSaved(AwayThreeHours()));
    game.Boot();
    game.Tick();
    ASSERT_TRUE(WindowMgr::Instance().IsOpen(COLLECT));
    EXPECT_EQ(game.TextOf(COLLECT, "Bg/TxtTittle"), "Welcome Back!");
    EXPECT_EQ(game.TextOf(COLLECT, "Bg/TxtCoin"), ToolMgr::GetCoinString(30250));
    // The first day previews tomorrow's gift; the close button is there at once.
    EXPECT_TRUE(game.IsShown(COLLECT, "SecondLogin"));
    EXPECT_TRUE(game.IsShown(COLLECT, "Bg/BtnClose"));

    // A short look away changes neither the offer nor the window.
    game.Focus(false);
    game.AdvanceSeconds(5);
    game.Focus(true);
    game.Tick();
    EXPECT_DOUBLE_EQ(OfflineMgr::Instance().TotalMoney(), 30250);
    EXPECT_EQ(game.TextOf(COLLECT, "Bg/TxtCoin"), ToolMgr::GetCoinString(30250));
    game.Bus().Clear();

    EXPECT_TRUE(game.Press(COLLECT, "Bg/BtnCollect"));
    game.Tick();
    for (int i = 0; i < 3; ++i) {
        game.Focus(false);
        game.AdvanceSeconds(1);
        game.Focus(true);
        game.AdvanceSeconds(1);
    }
    EXPECT_EQ(TimesPaid(game, 90750), 1);
    EXPECT_EQ(TimesPaid(game, 30250), 0);
    EXPECT_EQ(OfflineMgr::Instance().TotalMoney(), 0.0);
    EXPECT_FALSE(WindowMgr::Instance().IsOpen(COLLECT));
    EXPECT_FALSE(WindowMgr::Instance().IsOpen(SECOND_DAY));
}

TEST(CollectWindowTest, TheWelcomeBackOfferReportsItsAppearanceAndTheClickTwice) {
    GameHarness game(Options::WithSaved(AwayThreeHours()));
    game.Boot();
    game.Tick(3);
    ASSERT_TRUE(WindowMgr::Instance().IsOpen(COLLECT));
    const auto appear = test::EntriesNamed(game.Events(), "AdAppear");
    ASSERT_EQ(appear.size(), 1u);
    EXPECT_EQ(appear[0].params.at("type"), EventValue{std::string("Offline")});
    // The video has loaded by then, so the button asks for it.
    game.AdvanceSeconds(1);
    EXPECT_TRUE(game.Press(COLLECT, "Bg/BtnCollect"));
    game.Tick(2);
    // The window reports the click besides the advertising manager's own report of the request.
    const auto clicks = test::EntriesNamed(game.Events(), "AdClick");
    ASSERT_EQ(clicks.size(), 2u);
    for (const auto& click : clicks) EXPECT_EQ(click.params.at("type"), EventValue{std::string("Offline")});
    EXPECT_EQ(test::EntriesNamed(game.Events(), "ad_offline_rewarded_shown").size(), 1u);
}

TEST(CollectWindowTest, InterstitialsAfterALevelUpCloseOrAPurchaseKeepAMinuteApart) {
    GameHarness::SavedValues saved = ReadyToLevelUp(2);
    saved.emplace_back("Gold", std::string("1e12"));
    GameHarness game(Options::WithSaved(saved));
    game.Boot();
    auto closeLevelUp = [&] {
        GradeMgr::Instance().SetCurExp(GradeMgr::Instance().MaxExp());
        game.Tick();
        ASSERT_TRUE(game.Press(MAIN, "top/btnLevelUp"));
        game.AdvanceSeconds(1.6);
        ASSERT_TRUE(game.Press(COLLECT, "Bg/BtnClose"));
        game.Tick();
    };
    AdManager& ads = AdManager::Instance();

    game.AdvanceSeconds(30);
    closeLevelUp();
    EXPECT_EQ(ads.InterstitialsShown(), 0) << "none in the first minute of a run";

    game.AdvanceSeconds(30);
    closeLevelUp();
    EXPECT_EQ(ads.InterstitialsShown(), 1);
    closeLevelUp();
    EXPECT_TRUE(game.Press(MAIN, "BtnTicket"));
    game.Tick();
    EXPECT_EQ(ads.InterstitialsShown(), 1) << "the next within a minute is skipped";

    game.AdvanceSeconds(AdManager::INTER_SPACING_SECONDS);
    EXPECT_TRUE(game.Press(MAIN, "BtnTicket"));
    game.Tick();
    EXPECT_EQ(ads.InterstitialsShown(), 2) << "a purchase a minute later shows one";
}

TEST(CollectWindowTest, TheSecondDayGiftFollowsACollectOnALaterDayAndIsPaidOnceForGood) {
    for (const char* button : {"btnCollectFree", "close"}) {
        GameHarness game(Options::WithSaved(AwayThreeHours(DAY)));
        game.Boot();
        game.Tick();
        ASSERT_TRUE(WindowMgr::Instance().IsOpen(COLLECT)) << button;
        EXPECT_FALSE(game.IsShown(COLLECT, "SecondLogin")) << button;
        const double diamonds = CurrencyMgr::Instance().Diamond();
        ASSERT_TRUE(game.Press(COLLECT, "Bg/BtnClose")) << button;
        game.AdvanceSeconds(0.5);
        ASSERT_TRUE(WindowMgr::Instance().IsOpen(SECOND_DAY)) << button;
        game.Bus().Clear();

        EXPECT_TRUE(game.Press(SECOND_DAY, button)) << button;
        game.AdvanceSeconds(0.5);
        EXPECT_FALSE(WindowMgr::Instance().IsOpen(SECOND_DAY)) << button;
        // Paid as the window closes, while its coins and diamonds still fly, so a game closed
        // during the flights keeps the gift it has marked taken.
        EXPECT_EQ(TimesPaid(game, 1000), 1) << button;
        EXPECT_DOUBLE_EQ(CurrencyMgr::Instance().Diamond(), diamonds + 30) << button;
        EXPECT_TRUE(OfflineMgr::Instance().GetSecondDayReward()) << button;
        EXPECT_EQ(SignMgr::Instance().SignDay(), 2) << button;
        // The character box opened for free: the gift's character lands in its slot.
        ASSERT_TRUE(WindowMgr::Instance().IsOpen("RoleWindow")) << button;
        game.AdvanceSeconds(6);
        EXPECT_EQ(RoleMgr::Instance().GetRoleInfo(5)->CurExp(), 1) << button;
        WindowMgr::Instance().CloseWindow("RoleWindow");
        // Its first closing explains the character bonus.
        WindowMgr::Instance().CloseWindow("RoleAttributeWindow");
        game.AdvanceSeconds(0.5);

        // Neither a later collect in this run nor one after a restart brings it back.
        for (int run = 0; run < 2; ++run) {
            if (run == 1) game.Restart();
            GradeMgr::Instance().SetCurExp(GradeMgr::Instance().MaxExp());
            game.Tick();
            game.Bus().Clear();
            Send::SendMsg(SendType::OpenLevelCollect);
            game.AdvanceSeconds(1.6);
            ASSERT_TRUE(game.Press(COLLECT, "Bg/BtnClose")) << button << " run " << run;
            game.AdvanceSeconds(0.5);
            EXPECT_FALSE(WindowMgr::Instance().IsOpen(SECOND_DAY)) << button << " run " << run;
            EXPECT_EQ(TimesPaid(game, 1000), 0) << button << " run " << run;
        }
    }
}

}  // namespace
}  // namespace sp
