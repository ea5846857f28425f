/*
 * Runs the offers on the main window's reward bar in a headless game: the short speed, experience
 * and money offers, the long money offer and the flying ring. The tests move game time forward and
 * watch the bar's flags, then press the offers and follow the effect into the bonus or collect
 * window, the boosts and the message bus. The ad script chosen in Player, or changed during a
 * test, decides whether a video can be had. Most timings depend on the seconds since boot, so an
 * extra wait early in a test shifts what the later steps meet.
 */
#include "app/HeadlessReport.h"
#include "core/Send.h"
#include "economy/CurrencyMgr.h"
#include "economy/DataMgr.h"
#include "economy/GuideId.h"
#include "economy/GuideMgr.h"
#include "economy/OfflineMgr.h"
#include "economy/RewardMgr.h"
#include "platform/headless/HeadlessVibration.h"
#include "platform/loop/FrameLoop.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "services/AdManager.h"
#include "support/GameHarness.h"
#include "core/ToolMgr.h"
#include "ui/BonusTipWindow.h"
#include "ui/CollectWindow.h"
#include "ui/RewardItem.h"
#include "ui/WindowMgr.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace sp {
namespace {

using Options = GameHarness::Options;

constexpr const char* MAIN = "MainWindow";
constexpr const char* LONG_BUTTON = "top/Reward/BtnMoneyLong";
constexpr const char* LONG_LABEL = "top/Reward/BtnMoneyLong/txtTime";

// A player with the first world's seats at that level; the guided money offer done or not.
Options Player(int seats, bool moneyGuideDone = true, AdScript ads = AdScript::Ready) {
    GameHarness::SavedValues saved;
    // With moneyGuideDone false only the MoneyBonus key is left out. That one step stays open
    // although the steps after it count as done.
    for (int id = 0; id <= static_cast<int>(GuideId::TurntableCollectBtn); ++id)
        if (id != static_cast<int>(GuideId::MoneyBonus) || moneyGuideDone) saved.emplace_back("GuideKey" + std::to_string(id), 1);
    saved.emplace_back("Seat_Data_Level0", seats);
    saved.emplace_back("Gold", std::string("100000000"));
    Options options = Options::WithSaved(saved);
    options.ads = ads;
    return options;
}

// Finds the bar in the main window's node tree, so it can be called only once the game has booted.
RewardItem& Bar(GameHarness& game) {
    Node* node = game.UiNode(MAIN, "top/Reward");
    EXPECT_NE(node, nullptr);
    RewardItem* bar = node ? node->GetComponent<RewardItem>() : nullptr;
    EXPECT_NE(bar, nullptr);
    return *bar;
}

// The short offers that came onto the screen, in order, over that many seconds.
std::vector<std::string> OffersShownDuring(GameHarness& game, double seconds) {
    // Samples the three flags four times a second and records each change from hidden to shown. An
    // offer that stays up for 15 s spans about 60 samples but gives one entry, and one already
    // showing at the call gives none.
    RewardItem& bar = Bar(game);
    std::vector<std::string> shown;
    bool money = bar.IsShowDoubleMoney(), speed = bar.IsShowDoubleSpeed(), exp = bar.IsShowDoubleExp();
    for (double t = 0; t < seconds; t += 0.25) {
        game.AdvanceSeconds(0.25);
        if (bar.IsShowDoubleSpeed() && !speed) shown.push_back("speed");
        if (bar.IsShowDoubleExp() && !exp) shown.push_back("exp");
        if (bar.IsShowDoubleMoney() && !money) shown.push_back("money");
        // The old values are replaced only after all three comparisons, so the next sample is
        // measured against this one.
        money = bar.IsShowDoubleMoney();
        speed = bar.IsShowDoubleSpeed();
        exp = bar.IsShowDoubleExp();
    }
    return shown;
}

// Counts over the messages the bus holds, so the result covers the time since it was last cleared.
int ShowAdBtnCount(GameHarness& game) {
    int count = 0;
    for (const auto& m : game.Bus().Messages())
        if (m.type == SendType::ShowAdBtn) ++count;
    return count;
}

TEST(RewardItemTest, BelowSeatsLevelEightNothingIsOfferedAndLevelEightBringsTheGuidedMoneyOffer) {
    GameHarness game(Player(7, false));
    game.Boot();
    RewardItem& bar = Bar(game);
    // Two minutes are far more than the 30 s of the first offer and the 45 s of the ring, so
    // nothing has merely been missed by looking too early.
    game.AdvanceSeconds(120);
    EXPECT_EQ(ShowAdBtnCount(game), 0);
    EXPECT_FALSE(bar.IsShowRing());
    EXPECT_FALSE(game.Press(MAIN, "top/Reward/Contain/BtnMoney")) << "hidden off screen";
    EXPECT_FALSE(WindowMgr::Instance().IsOpen("BonusTipWindow")) << "no finger reaches an offer off the screen";

    // A guide request found below must come from the upgrade to level 8 and not from the boot.
    game.Bus().Clear();
    // The level rises while the game runs, so the bar has to notice the change itself; a save with
    // level 8 would not test that.
    BaseData& seats = *DataMgr::Instance().GetDatasFromScene(0).customersData;
    seats.TryUpgrade();
    ASSERT_EQ(seats.Level(), 8);
    game.AdvanceSeconds(1);
    EXPECT_TRUE(bar.IsShowDoubleMoney());
    EXPECT_FALSE(bar.IsShowDoubleSpeed());
    EXPECT_TRUE(bar.FlyBonusStart());
    EXPECT_FALSE(bar.BonusStart()) << "the rotation waits for the money offer to be taken";
    bool guideAsked = false;
    // The guide id is the second payload value, index 1; index 0 is not looked at.
    for (const auto& m : game.Bus().Messages())
        if (m.type == SendType::RequestShowGuide && m.payload.Get<int>(1) == static_cast<int>(GuideId::MoneyBonus))
            guideAsked = true;
    EXPECT_TRUE(guideAsked);

    // The guided offer stays far longer than a normal one, and the ring comes after 45 s.
    game.AdvanceSeconds(45);
    EXPECT_TRUE(bar.IsShowDoubleMoney());
    EXPECT_TRUE(bar.IsShowRing());

    // Taken, it completes the tutorial step and asks for the bonus tip even without a video.
    game.Ads().SetScript(AdScript::None);
    EXPECT_TRUE(game.Press(MAIN, "top/Reward/Contain/BtnMoney"));
    EXPECT_TRUE(GuideMgr::Instance().IsComplete(GuideId::MoneyBonus));
    EXPECT_TRUE(WindowMgr::Instance().IsOpen("BonusTipWindow"));
    EXPECT_EQ(BonusTipWindow::Instance()->GetBonusType(), BonusType::Money);
    // Taking the guided offer is what starts the rotation, which was still held back above.
    EXPECT_TRUE(bar.BonusStart());
}

TEST(RewardItemTest, ShortOffersTakeTurnsSpeedExperienceMoneyThenASilentTurn) {
    GameHarness game(Player(8));
    game.Boot();
    // Periods are 30 s first, then 30 to 34 s: four periods and the fifth one's start.
    const auto shown = OffersShownDuring(game, 30 + 4 * 34.5);
    // The 168 s hold exactly five turns: the fifth starts after at most 30 + 4 * 34 = 166 s, and a
    // sixth not before 30 + 5 * 30 = 180 s. One turn is silent, so four offers show, and the
    // second "speed" is the fifth turn. The size is asserted first because the slice below needs
    // four elements.
    ASSERT_GE(shown.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(shown.begin(), shown.begin() + 4),
              (std::vector<std::string>{"speed", "exp", "money", "speed"}));
    // Each offer leaves the slot again after its 15 s.
    EXPECT_LE(shown.size(), 4u);
}

TEST(RewardItemTest, APeriodWithoutALoadedVideoDoesNotAdvanceTheRotation) {
    GameHarness game(Player(8, true, AdScript::None));
    game.Boot();
    RewardItem& bar = Bar(game);
    // Seventy seconds cover two periods, the second ending after 64 s at the latest, yet the index
    // stays at 0.
    EXPECT_TRUE(OffersShownDuring(game, 70).empty());
    EXPECT_EQ(bar.AdIndex(), 0);
    // The ring is held back as well, although its 45 s have passed.
    EXPECT_FALSE(bar.IsShowRing());

    game.Ads().SetScript(AdScript::Ready);
    const auto shown = OffersShownDuring(game, 70);
    ASSERT_FALSE(shown.empty());
    // The rotation begins with its first offer, so the periods without a video have not used up a
    // turn.
    EXPECT_EQ(shown.front(), "speed");
}

TEST(RewardItemTest, TheRingFliesAfterMoreThan45SecondsThenEvery45To54Seconds) {
    GameHarness game(Player(8));
    game.Boot();
    RewardItem& bar = Bar(game);
    std::vector<double> flights;
    bool flying = false;
    const double step = FrameLoop::STEP_SECONDS;
    // Steps frame by frame, with t as the time after the tick. The 210 s are ample for three
    // flights: with gaps of at most 55 s the third starts by about 155 s.
    for (double t = step; t < 45 + 3 * 55; t += step) {
        game.Tick();
        // Only the frame on which the ring appears is noted, so a flight lasting many frames
        // counts once.
        if (bar.IsShowRing() && !flying) flights.push_back(t);
        flying = bar.IsShowRing();
    }
    ASSERT_GE(flights.size(), 3u);
    EXPECT_GT(flights[0], 45.0);
    // The few extra steps allow for a flight starting on a frame and not at an exact time.
    EXPECT_LT(flights[0], 45.0 + 3 * step);
    std::set<long> periods;
    for (std::size_t i = 1; i < flights.size(); ++i) {
        EXPECT_GT(flights[i] - flights[i - 1], 45.0) << i;
        EXPECT_LT(flights[i] - flights[i - 1], 55.0 + 3 * step) << i;
        // Gaps are rounded to whole seconds, so nearly equal ones fall together and the set grows
        // only for periods that really differ.
        periods.insert(std::lround(flights[i] - flights[i - 1]));
    }
    EXPECT_GT(periods.size(), 1u) << "each period is drawn anew";
}

TEST(RewardItemTest, TheRingFliesAcrossTheScreenAndItsGiftOpensTheCollection) {
    GameHarness game(Player(8));
    game.Boot();
    RewardItem& bar = Bar(game);
    auto* ring = game.UiNode(MAIN, "top/Reward/BtnRing")->GetComponent<RectTransform>();
    EXPECT_LT(ring->CanvasPosition().x, 0) << "waits off screen";
    game.AdvanceSeconds(46);
    ASSERT_TRUE(bar.IsShowRing());
    // At 49 s the ring has been flying for almost 4 s, long enough to be inside the screen.
    game.AdvanceSeconds(3);
    const Vec2 seen = ring->CanvasPosition();
    EXPECT_GT(seen.x, 0);
    EXPECT_LT(seen.x, Canvas::Size().x);
    EXPECT_GT(seen.y, Canvas::Size().y / 2) << "over the park, below the top bar";
    // Searching backwards from position 0 can only match the first character, so this checks that
    // the text starts with a plus.
    EXPECT_EQ(game.TextOf(MAIN, "top/Reward/BtnRing/TxtReward").rfind('+', 0), 0u);

    ASSERT_TRUE(game.Press(MAIN, "top/Reward/BtnRing"));
    game.AdvanceSeconds(0.5);
    EXPECT_FALSE(bar.IsShowRing());
    ASSERT_TRUE(WindowMgr::Instance().IsOpen("CollectWindow"));
    EXPECT_EQ(CollectWindow::Instance()->GetCollectType(), CollectType::RewardCoin);
    EXPECT_EQ(game.TextOf("CollectWindow", "Bg/TxtCoin"), ToolMgr::GetCoinString(OfflineMgr::Instance().GetEarn()));
    EXPECT_LT(ring->CanvasPosition().x, 0) << "back at the start of its path";
}

TEST(RewardItemTest, LongMoneyOfferGrantsFiveThenFifteenMinutesAndStopsAfterTwoWatches) {
    GameHarness game(Player(12));
    game.Boot();
    RewardItem& bar = Bar(game);
    // Reads the remaining Resident boost from the headless report, in seconds; the five-minute
    // offer must raise it by 5 * 60 = 300.
    auto resident = [] { return BuildHeadlessReport({})["boosts"]["Resident"].get<double>(); };
    const double before = resident();

    game.AdvanceSeconds(6);
    ASSERT_TRUE(bar.IsShowDoubleMoneyLong());
    EXPECT_EQ(game.TextOf(MAIN, LONG_LABEL), "for 5 min");
    ASSERT_TRUE(game.Press(MAIN, LONG_BUTTON));
    game.AdvanceSeconds(0.1);
    EXPECT_EQ(AdManager::Instance().LastAdType(), AdType::Boost_5);
    // The tolerance of one second covers the short time that runs between the press and the
    // reading.
    EXPECT_NEAR(resident(), before + 300, 1);
    // The label moves on to the next length at once, before the offer itself comes back.
    EXPECT_EQ(game.TextOf(MAIN, LONG_LABEL), "for 15 min");
    EXPECT_TRUE(game.IsShown(MAIN, "top/Reward/Contain/MoneyTime"));

    game.AdvanceSeconds(6);
    ASSERT_TRUE(bar.IsShowDoubleMoneyLong());
    EXPECT_EQ(game.TextOf(MAIN, LONG_LABEL), "for 15 min");
    ASSERT_TRUE(game.Press(MAIN, LONG_BUTTON));
    game.AdvanceSeconds(0.1);
    EXPECT_EQ(AdManager::Instance().LastAdType(), AdType::Boost_15);
    EXPECT_EQ(RewardMgr::Instance().GetRewardTimes(RewardType::Resident), 2);

    // Six seconds were enough for the offer to appear twice before, so after 30 it is not just
    // late.
    game.AdvanceSeconds(30);
    EXPECT_FALSE(bar.IsShowDoubleMoneyLong()) << "two watches in one boost run";
    EXPECT_FALSE(game.Press(MAIN, LONG_BUTTON));
}

// A case with the money guide still open keeps the short money offer, since the tutorial step
// needs it; with the guide done that offer goes like the others.
TEST(RewardItemTest, ACompletedVideoHidesEveryOfferButTheSpeedOne) {
    struct Case {
        bool moneyGuideDone;
        bool moneyStays;
    };
    for (const Case c : {Case{true, false}, Case{false, true}}) {
        GameHarness game(Player(12, c.moneyGuideDone));
        game.Boot();
        RewardItem& bar = Bar(game);
        game.AdvanceSeconds(6);
        ASSERT_TRUE(bar.IsShowDoubleMoneyLong());
        // Starts the offers by hand so that they are all on screen together, which the rotation
        // would not do.
        bar.StartRoutine(bar.ShowDoubleMoney(true, 0));
        bar.StartRoutine(bar.ShowDoubleSpeed(true, 0));
        bar.StartRoutine(bar.ShowDoubleExp(true, 0));
        bar.ShowRing();
        game.AdvanceSeconds(1);

        bool rewarded = false;
        // The callback writes to a local variable, so the video has to finish within this pass of
        // the loop; the second that follows allows for that.
        AdManager::Instance().ShowReward(AdType::Money, [&](const std::string&) { rewarded = true; });
        game.AdvanceSeconds(1);
        ASSERT_TRUE(rewarded);
        EXPECT_FALSE(bar.IsShowDoubleMoneyLong());
        EXPECT_EQ(bar.IsShowDoubleMoney(), c.moneyStays) << "money guide done " << c.moneyGuideDone;
        EXPECT_FALSE(bar.IsShowDoubleExp());
        EXPECT_FALSE(bar.IsShowRing());
        EXPECT_TRUE(bar.IsShowDoubleSpeed());
        // The speed offer has not only stayed visible, it still opens its window.
        EXPECT_TRUE(game.Press(MAIN, "top/Reward/Contain/BtnSpeed"));
        EXPECT_TRUE(WindowMgr::Instance().IsOpen("BonusTipWindow"));
        EXPECT_EQ(BonusTipWindow::Instance()->GetBonusType(), BonusType::Speed);
    }
}

TEST(RewardItemTest, AShortOfferTappedWithoutALoadedVideoOnlyVibrates) {
    // Declared before the game so that it is destroyed after it, as the vibration device points to
    // this object until then.
    HeadlessVibration vibration;
    GameHarness game(Player(8));
    game.Boot();
    VibrationDevice::Set(&vibration);
    RewardItem& bar = Bar(game);
    // The first offer comes at 30 s, so 31 s catch it and nothing else.
    ASSERT_EQ(OffersShownDuring(game, 31), std::vector<std::string>{"speed"});
    // No new video loads from here on, but the one already loaded stays usable until it is played.
    game.Ads().SetScript(AdScript::None);
    // The loaded video is used up by another window first.
    AdManager::Instance().ShowReward(AdType::Offline, [](const std::string&) {});
    game.AdvanceSeconds(0.5);
    ASSERT_FALSE(AdManager::Instance().IsReadyReward());
    EXPECT_TRUE(game.Press(MAIN, "top/Reward/Contain/BtnSpeed"));
    game.AdvanceSeconds(0.1);
    EXPECT_FALSE(WindowMgr::Instance().IsOpen("BonusTipWindow"));
    // The tap uses up the offer even though no window opens.
    EXPECT_FALSE(bar.IsShowDoubleSpeed());
    const auto& felt = vibration.Requests();
    EXPECT_EQ(std::count(felt.begin(), felt.end(), HapticType::MediumImpact), 1);
}

}  // namespace
}  // namespace sp
