#include "core/LocalSave.h"
#include "economy/CurrencyMgr.h"
#include "economy/GuideId.h"
#include "economy/GuideMgr.h"
#include "economy/SignMgr.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "services/AdManager.h"
#include "support/EventNames.h"
#include "support/GameHarness.h"
#include "ui/SignWindow.h"
#include "ui/WindowMgr.h"

#include <gtest/gtest.h>

#include <string>

namespace sp {
namespace {

using Options = GameHarness::Options;

constexpr const char* MAIN = "MainWindow";
constexpr const char* SIGN = "SignWindow";

// A player far enough in for the sign-in shortcut, with the tutorial up to it done (all of it
// when `tutorialOver`: while the collect step runs its spotlight lets only the plain collect button
// through); `signDay` days of the series taken, the last one at `lastSign` (empty: never).
Options SignInPlayer(int signDay = 0, const std::string& lastSign = "", bool tutorialOver = false) {
    GameHarness::SavedValues saved{{"Seat_Data_Level0", 16}};
    const int lastDone = tutorialOver ? 16 : static_cast<int>(GuideId::SignBtn) - 1;
    for (int id = 0; id <= lastDone; ++id) saved.emplace_back("GuideKey" + std::to_string(id), 1);
    if (signDay > 0) saved.emplace_back(SignMgr::signDayKey, signDay);
    if (!lastSign.empty()) saved.emplace_back(SignMgr::lastSignDateKey, lastSign);
    return Options::WithSaved(saved);
}

// The harness clock starts on 2026-03-02 at 10:00 (UTC).
constexpr const char* YESTERDAY = "2026-03-01T10:00:00";
constexpr const char* EARLIER_TODAY = "2026-03-02T08:00:00";

void OpenCalendar(GameHarness& game) {
    game.Boot();
    ASSERT_TRUE(game.Press(MAIN, "top/btnSign"));
    // Long enough for the first video to load and the window to notice it.
    game.AdvanceSeconds(0.5);
    ASSERT_TRUE(WindowMgr::Instance().IsOpen(SIGN));
}

std::string SpriteOf(GameHarness& game, const std::string& path) {
    Node* node = game.UiNode(SIGN, path);
    const Image* image = node ? node->GetComponent<Image>() : nullptr;
    return image && image->GetSprite() ? image->GetSprite()->name : "";
}

// How many times this much gold or diamonds was paid since the bus was last cleared (the
// visitors keep paying their small tickets meanwhile).
int TimesPaid(GameHarness& game, SendType type, double amount) {
    int times = 0;
    for (const auto& m : game.Bus().Messages())
        if (m.type == type && m.payload.Get<double>(0) == amount) ++times;
    return times;
}

std::string Tile(int day) { return "Days/Image (" + std::to_string(day) + ")"; }

TEST(SignWindowTest, TheCalendarShowsEachDaysRewardAndOnlyTodaysTileCanBeTaken) {
    GameHarness game(SignInPlayer());
    OpenCalendar(game);
    const struct {
        int day;
        const char* amount;
        const char* icon;
    } days[] = {{1, "10000", "money"}, {2, "10", "diamond"}, {3, "30000", "money"}, {4, "20", "diamond"},
                {5, "80000", "money"}, {6, "30", "diamond"}, {7, "60", "diamond"}};
    for (const auto& d : days) {
        EXPECT_EQ(game.TextOf(SIGN, Tile(d.day) + "/ImgDiamond/Text"), d.amount) << "day " << d.day;
        EXPECT_EQ(SpriteOf(game, Tile(d.day) + "/ImgDiamond"), d.icon) << "day " << d.day;
        EXPECT_FALSE(game.IsShown(SIGN, Tile(d.day) + "/ImgSigned")) << "day " << d.day;
    }
    EXPECT_TRUE(game.IsShown(SIGN, "btnCollect"));
    EXPECT_TRUE(game.IsShown(SIGN, "btnCollectThree"));
    EXPECT_FALSE(game.IsShown(SIGN, "Tips"));
    // The character waits on day two until the second-day gift is taken.
    EXPECT_TRUE(game.IsShown(SIGN, "Days/Image (2)/ImgRole"));
}

TEST(SignWindowTest, TodaysRewardIsPaidOnceOrTwiceForAVideoAfterTheDelay) {
    const struct {
        const char* name;
        const char* press;
        int times;
        int videos;
    } cases[] = {{"once", "btnCollect", 1, 0}, {"twice for a video", "btnCollectThree", 2, 1}};
    for (const auto& c : cases) {
        GameHarness game(SignInPlayer(0, "", c.videos > 0));
        OpenCalendar(game);
        game.Bus().Clear();
        ASSERT_TRUE(game.Press(SIGN, c.press)) << c.name;
        game.Tick();
        // Taken at once: the tile is marked, the take buttons give way to the come-back tip.
        EXPECT_TRUE(game.IsShown(SIGN, Tile(1) + "/ImgSigned")) << c.name;
        EXPECT_FALSE(game.IsShown(SIGN, "btnCollect")) << c.name;
        EXPECT_FALSE(game.IsShown(SIGN, "btnCollectThree")) << c.name;
        EXPECT_TRUE(game.IsShown(SIGN, "Tips")) << c.name;
        EXPECT_EQ(SignMgr::Instance().SignDay(), 1) << c.name;
        EXPECT_EQ(AdManager::Instance().RewardedCompleted(), c.videos) << c.name;
        EXPECT_TRUE(GuideMgr::Instance().IsComplete(GuideId::SignCollect)) << c.name;
        // The calendar reports that it offered a video.
        const auto appear = test::EntriesNamed(game.Events(), "AdAppear");
        ASSERT_EQ(appear.size(), 1u) << c.name;
        EXPECT_EQ(appear[0].params.at("type"), EventValue{std::string("Sign")}) << c.name;

        // Paid once the diamonds' effect has played.
        game.AdvanceSeconds(1.0);
        EXPECT_EQ(TimesPaid(game, SendType::GoldChange, c.times * 10000.0), 0) << c.name;
        game.AdvanceSeconds(1.0);
        EXPECT_EQ(TimesPaid(game, SendType::GoldChange, c.times * 10000.0), 1) << c.name;
        EXPECT_EQ(TimesPaid(game, SendType::GoldChange, (3 - c.times) * 10000.0), 0) << c.name;

        // A second try the same day is refused and pays nothing.
        game.Logs().Clear();
        game.Bus().Clear();
        SignWindow::Instance()->OnBtnCollect();
        game.AdvanceSeconds(2.0);
        EXPECT_TRUE(game.Logs().Contains(LogLevel::Error, "can not sign!")) << c.name;
        EXPECT_EQ(SignMgr::Instance().SignDay(), 1) << c.name;
        EXPECT_EQ(TimesPaid(game, SendType::GoldChange, 10000.0), 0) << c.name;
    }
}

TEST(SignWindowTest, TheSeriesGoesOnTheNextDayAndStartsAgainAfterTheSeventh) {
    const struct {
        const char* name;
        int signDay;
        const char* lastSign;
        bool canTake;
        int tile;
        double gold;
        double diamonds;
    } cases[] = {
        {"day two the next day", 1, YESTERDAY, true, 2, 0, 10},
        {"day seven the next day", 6, YESTERDAY, true, 7, 0, 60},
        {"after day seven a new series", 7, YESTERDAY, true, 1, 10000, 0},
        {"nothing more the same day", 3, EARLIER_TODAY, false, 0, 0, 0},
        {"a finished series waits for tomorrow", 7, EARLIER_TODAY, false, 0, 0, 0},
    };
    for (const auto& c : cases) {
        GameHarness game(SignInPlayer(c.signDay, c.lastSign));
        OpenCalendar(game);
        EXPECT_EQ(game.IsShown(SIGN, "btnCollect"), c.canTake) << c.name;
        EXPECT_EQ(game.IsShown(SIGN, "Tips"), !c.canTake) << c.name;
        if (!c.canTake) continue;
        for (int day = 1; day <= 7; ++day)
            EXPECT_EQ(game.IsShown(SIGN, Tile(day) + "/ImgSigned"), day < c.tile) << c.name << " day " << day;

        const double diamonds = CurrencyMgr::Instance().Diamond();
        game.Bus().Clear();
        ASSERT_TRUE(game.Press(SIGN, "btnCollect")) << c.name;
        game.AdvanceSeconds(2.0);
        EXPECT_EQ(TimesPaid(game, SendType::GoldChange, 10000.0), c.gold > 0 ? 1 : 0) << c.name;
        EXPECT_EQ(TimesPaid(game, SendType::DiamondChange, c.diamonds), c.diamonds > 0 ? 1 : 0) << c.name;
        EXPECT_EQ(CurrencyMgr::Instance().Diamond(), diamonds + c.diamonds) << c.name;
        EXPECT_TRUE(game.IsShown(SIGN, Tile(c.tile) + "/ImgSigned")) << c.name;
        EXPECT_EQ(LocalSave::GetInt(SignMgr::signDayKey, 0), c.tile) << c.name;
    }
}

TEST(SignWindowTest, WithoutAVideoTheTwiceButtonIsGreyAndDisabled) {
    const struct {
        AdScript ads;
        const char* sprite;
        bool enabled;
    } cases[] = {{AdScript::Ready, "btnCatchDoll", true}, {AdScript::None, "btnCatchDoll_grey", false}};
    for (const auto& c : cases) {
        Options options = SignInPlayer(0, "", true);
        options.ads = c.ads;
        GameHarness game(options);
        OpenCalendar(game);
        EXPECT_EQ(SpriteOf(game, "btnCollectThree"), c.sprite);
        EXPECT_EQ(game.UiNode(SIGN, "btnCollectThree")->GetComponent<Button>()->Enabled(), c.enabled);
        game.Press(SIGN, "btnCollectThree");
        game.Tick();
        EXPECT_EQ(SignMgr::Instance().SignDay(), c.enabled ? 1 : 0) << c.sprite;
    }
}

}  // namespace
}  // namespace sp
