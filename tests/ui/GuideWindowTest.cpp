#include "economy/CurrencyMgr.h"
#include "economy/DataMgr.h"
#include "economy/GuideId.h"
#include "economy/GuideMgr.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Material.h"
#include "platform/ui/RectTransform.h"
#include "support/GameHarness.h"
#include "tables/RefLanguage.h"
#include "ui/CircleShaderProxy.h"
#include "ui/GuideWindow.h"
#include "ui/WindowMgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace sp {
namespace {

using Options = GameHarness::Options;

constexpr const char* GUIDE = "GuideWindow";
constexpr const char* MAIN = "MainWindow";

int SeatsLevel() { return DataMgr::Instance().GetCurrentDatas().customersData->Level(); }

// A new player who tapped the slide hint long ago and has the gold for the first seats upgrade,
// so the seats button's spotlight is the step on screen.
Options AtSeatsStep() {
    const std::int64_t longAgo = Options{}.now - 600;
    return Options::WithSaved({{"GuideKey0", 1}, {"TimeKey0", std::to_string(longAgo)}, {"Gold", std::string("1000")}});
}

Vec2 CentreOf(GameHarness& game, const std::string& window, const std::string& path) {
    Node* node = game.UiNode(window, path);
    return RectTransform::LocalToCanvas(node).Apply(RectTransform::LocalRect(node).Center());
}

const Material& Spotlight() { return *GuideWindow::Instance()->Spotlight()->GetMaterial(); }

// Runs the game until the node shows, at most `seconds`.
bool ShowsWithin(GameHarness& game, const std::string& path, double seconds) {
    for (double t = 0; t < seconds && !game.IsShown(GUIDE, path); t += 0.1) game.AdvanceSeconds(0.1);
    return game.IsShown(GUIDE, path);
}

TEST(GuideWindowTest, ANewGameFirstShowsTheSlideHintThatLetsOtherPressesThroughAndCompletesOnItsTap) {
    GameHarness game;
    game.Boot();
    ASSERT_TRUE(ShowsWithin(game, "NotEnforce", 30)) << "no visitor went down the slide";
    EXPECT_FALSE(game.IsShown(GUIDE, "Enforce"));
    EXPECT_EQ(game.TextOf(GUIDE, "NotEnforce/TxtTip"), RefLanguage::GetValue("Tap"));
    const auto* hint = game.UiNode(GUIDE, "NotEnforce")->GetComponent<RectTransform>();
    EXPECT_EQ(hint->AnchoredPosition(), (Vec2{95, 39}));

    // The rest of the screen stays usable while the hint shows.
    EXPECT_TRUE(game.Press(MAIN, "top/BtnSetting"));
    EXPECT_FALSE(GuideMgr::Instance().IsComplete(GuideId::Slide));

    EXPECT_TRUE(game.Press(GUIDE, "NotEnforce"));
    EXPECT_TRUE(GuideMgr::Instance().IsComplete(GuideId::Slide));
    EXPECT_FALSE(game.IsShown(GUIDE, "NotEnforce"));
    EXPECT_EQ(std::get<int>(*game.Store().Get("GuideKey0")), 1);
}

TEST(GuideWindowTest, TheSeatsStepSpotlightsTheSeatsButtonSwallowsOtherPressesAndCompletesOnTheButton) {
    GameHarness game(AtSeatsStep());
    game.Boot();
    ASSERT_TRUE(ShowsWithin(game, "Enforce", 2));
    EXPECT_FALSE(game.IsShown(MAIN, "BtnTicket"));

    const Vec2 target = CentreOf(game, MAIN, "BtnCustomers");
    const Material::Vector centre = Spotlight().GetVector(CircleShaderProxy::CENTER);
    EXPECT_NEAR(centre.x, target.x, 0.5f);
    EXPECT_NEAR(centre.y, target.y, 0.5f);
    const Vec2 tip = game.UiNode(GUIDE, "Enforce/ClickTip")->GetComponent<RectTransform>()->CanvasPosition();
    EXPECT_NEAR(tip.x, target.x, 0.5f);
    EXPECT_NEAR(tip.y, target.y, 0.5f);
    // The hole starts as large as the screen and shrinks to half the button's diagonal.
    EXPECT_GT(Spotlight().GetFloat(CircleShaderProxy::SLIDER), 1000);
    game.AdvanceSeconds(2);
    // The hole has shrunk from the whole screen to half the button's diagonal.
    const UiRect button = RectTransform::LocalRect(game.UiNode(MAIN, "BtnCustomers"));
    EXPECT_NEAR(Spotlight().GetFloat(CircleShaderProxy::SLIDER), std::hypot(button.width, button.height) / 2, 0.5f);

    // Presses outside the spotlight stop at the mask: nothing opens and nothing is bought.
    const double gold = CurrencyMgr::Instance().Gold();
    EXPECT_FALSE(game.Press(MAIN, "top/BtnSetting"));
    EXPECT_FALSE(game.Logs().Contains(LogLevel::Error, "SettingWindow"));
    EXPECT_EQ(SeatsLevel(), 0);
    EXPECT_DOUBLE_EQ(CurrencyMgr::Instance().Gold(), gold);
    EXPECT_FALSE(GuideMgr::Instance().IsComplete(GuideId::SlideUpgradeBtn));
    EXPECT_TRUE(game.IsShown(GUIDE, "Enforce"));

    // The press on the target reaches the seats button and completes the step.
    EXPECT_TRUE(game.Press(MAIN, "BtnCustomers"));
    EXPECT_EQ(SeatsLevel(), 1);
    EXPECT_TRUE(GuideMgr::Instance().IsComplete(GuideId::SlideUpgradeBtn));
    EXPECT_FALSE(game.IsShown(GUIDE, "Enforce"));
    EXPECT_TRUE(game.IsShown(MAIN, "BtnTicket"));
    EXPECT_TRUE(game.IsShown(MAIN, "BtnLiftSpeed"));

    // The next seat asks for the lift hint, which follows once a second has passed.
    game.AdvanceSeconds(1);
    EXPECT_TRUE(game.Press(MAIN, "BtnCustomers"));
    EXPECT_EQ(SeatsLevel(), 2);
    EXPECT_TRUE(ShowsWithin(game, "NotEnforce", 2));
    EXPECT_EQ(game.UiNode(GUIDE, "NotEnforce")->GetComponent<RectTransform>()->AnchoredPosition(), (Vec2{-73, 320}));
}

TEST(GuideWindowTest, TheThirdPressOnTheMaskCompletesTheStepWithoutTheTargetsAction) {
    GameHarness game(AtSeatsStep());
    game.Boot();
    ASSERT_TRUE(ShowsWithin(game, "Enforce", 2));
    for (int press = 1; press <= 2; ++press) {
        EXPECT_FALSE(game.Press(MAIN, "top/BtnSetting"));
        EXPECT_FALSE(GuideMgr::Instance().IsComplete(GuideId::SlideUpgradeBtn)) << press;
    }
    EXPECT_FALSE(game.Press(MAIN, "top/BtnSetting"));
    EXPECT_TRUE(GuideMgr::Instance().IsComplete(GuideId::SlideUpgradeBtn));
    EXPECT_FALSE(game.IsShown(GUIDE, "Enforce"));
    EXPECT_EQ(SeatsLevel(), 0);
}

TEST(GuideWindowTest, AWindowOpenedOverAClosingStepIsClosedAgainWithinAFifthOfASecond) {
    GameHarness game(AtSeatsStep());
    game.Boot();
    ASSERT_TRUE(ShowsWithin(game, "Enforce", 2));
    WindowMgr::Instance().OpenWindow("RoleWindow");
    ASSERT_TRUE(WindowMgr::Instance().IsOpen("RoleWindow"));
    game.AdvanceSeconds(0.25);
    EXPECT_FALSE(WindowMgr::Instance().IsOpen("RoleWindow"));
}

TEST(GuideWindowTest, CompletedStepsNeverShowAgainAfterARestart) {
    GameHarness game;
    game.Boot();
    ASSERT_TRUE(ShowsWithin(game, "NotEnforce", 30));
    ASSERT_TRUE(game.Press(GUIDE, "NotEnforce"));
    CurrencyMgr::Instance().AddGold(1000);
    ASSERT_TRUE(ShowsWithin(game, "Enforce", 3));
    ASSERT_TRUE(game.Press(MAIN, "BtnCustomers"));
    ASSERT_EQ(GuideMgr::Instance().CompletedCount(), 2);

    game.Restart();
    game.Bus().Clear();
    game.AdvanceSeconds(30);
    EXPECT_EQ(GuideMgr::Instance().CompletedCount(), 2);
    EXPECT_FALSE(game.IsShown(GUIDE, "NotEnforce"));
    EXPECT_FALSE(game.IsShown(GUIDE, "Enforce"));
    for (const auto& m : game.Bus().Messages()) {
        if (m.type == SendType::StartShowGuide && m.payload.Get<bool>(0)) {
            EXPECT_GT(m.payload.Get<int>(1), static_cast<int>(GuideId::SlideUpgradeBtn));
        }
    }
}

// A new player who does only what the tutorial points at, and buys a seat whenever nothing is
// pointed at: the steps come one after another, each on its own control.
TEST(GuideWindowTest, ANewPlayerPressingWhereTheTutorialPointsGoesThroughItsStepsInOrder) {
    GameHarness game(Options::WithSaved({{"Gold", std::string("1e12")}, {"Diamond", std::string("1e6")},
                                         {"Cur_Exp", std::string("1e9")}}));
    game.Boot();
    std::vector<int> completed;
    game.Bus().Clear();
    int idle = 0;
    for (int tick = 0; tick < 1200; ++tick) {
        game.AdvanceSeconds(0.5);
        const bool pointed = game.IsShown(GUIDE, "NotEnforce") || game.IsShown(GUIDE, "Enforce");
        idle = pointed ? 0 : idle + 1;
        if (game.IsShown(GUIDE, "NotEnforce")) {
            EXPECT_TRUE(game.Press(GUIDE, "NotEnforce"));
        } else if (game.IsShown(GUIDE, "Enforce")) {
            const Material::Vector centre = Spotlight().GetVector(CircleShaderProxy::CENTER);
            game.Host().Press(Canvas::CanvasToScreen({centre.x, centre.y}));
        } else if (WindowMgr::Instance().OpenList().size() == 3) {
            game.Press(MAIN, "BtnCustomers");
        } else if (idle > 6) {
            // A window left open with nothing pointed at is closed, as a player would.
            const std::vector<std::string> open = WindowMgr::Instance().OpenList();
            for (const std::string& window : open)
                if (window != MAIN && window != GUIDE && window != "EffectWindow") WindowMgr::Instance().CloseWindow(window);
        }
    }
    for (const auto& m : game.Bus().Messages())
        if (m.type == SendType::CompleteGuide) completed.push_back(m.payload.Get<int>(0));
    EXPECT_TRUE(std::is_sorted(completed.begin(), completed.end()));
    EXPECT_EQ(std::adjacent_find(completed.begin(), completed.end()), completed.end());
    // Up to the wheel's button: the steps after it point into the wheel and sign-in windows.
    for (int id = 0; id <= static_cast<int>(GuideId::TurntableBtn); ++id)
        EXPECT_TRUE(GuideMgr::Instance().IsComplete(id)) << "step " << id;
}

}  // namespace
}  // namespace sp
