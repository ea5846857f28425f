/*
 * Plays the prize wheel through its window: the free first spin, later spins paid for with a
 * video, and the spin count kept over a restart. One button starts and stops the wheel, which goes
 * from Idle to Turning to Stopping and back to Idle; the prize is paid and the spin counted only
 * once it rests. The tests work out the winning segment from the stop angle, read it from the
 * drawn dial, or both, and match it with the payment messages on the bus. The bus is therefore
 * cleared before the spin is stopped.
 */
#include "core/LocalSave.h"
#include "core/ToolMgr.h"
#include "economy/CurrencyMgr.h"
#include "economy/GuideId.h"
#include "economy/GuideMgr.h"
#include "economy/OfflineMgr.h"
#include "economy/TurntableMgr.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "services/AdManager.h"
#include "support/GameHarness.h"
#include "ui/TurntableWindow.h"
#include "ui/WindowMgr.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace sp {
namespace {

using Options = GameHarness::Options;

constexpr const char* MAIN = "MainWindow";
constexpr const char* WHEEL = "TurntableWindow";

// A player far enough in for the wheel's shortcut, with the tutorial up to it done, who has spun
// the wheel `spins` times.
Options WheelPlayer(int spins = 0, AdScript ads = AdScript::Ready) {
    GameHarness::SavedValues saved{{"Seat_Data_Level0", 16}};
    // Stops one short of TurntableBtn, so the tutorial step for the wheel's shortcut is still open
    // when the game boots.
    for (int id = 0; id < static_cast<int>(GuideId::TurntableBtn); ++id) saved.emplace_back("GuideKey" + std::to_string(id), 1);
    // With no spins the key is left out altogether, as for a player who has never used the wheel.
    if (spins > 0) saved.emplace_back(TurntableWindow::turnCountKey, spins);
    Options options = Options::WithSaved(saved);
    options.ads = ads;
    return options;
}

// Returns void because the ASSERT macros leave a function with a plain return. A failure here ends
// this helper, not the test that called it.
void OpenWheel(GameHarness& game) {
    game.Boot();
    ASSERT_TRUE(game.Press(MAIN, "top/btnTurntable"));
    // Long enough for the first video to load and the button to notice it.
    game.AdvanceSeconds(0.5);
    ASSERT_TRUE(WindowMgr::Instance().IsOpen(WHEEL));
}

// Dereferences the window instance directly, so call it only once the wheel has been opened.
TurntableWindow& Wheel() { return *TurntableWindow::Instance(); }

std::string SpriteOf(GameHarness& game, const std::string& path) {
    Node* node = game.UiNode(WHEEL, path);
    const Image* image = node ? node->GetComponent<Image>() : nullptr;
    return image && image->GetSprite() ? image->GetSprite()->name : "";
}

bool SpinEnabled(GameHarness& game) { return game.UiNode(WHEEL, "btnYes")->GetComponent<Button>()->Enabled(); }

// Counts messages whose first value equals the amount exactly, so other payments of the same
// currency do not disturb the result.
int TimesPaid(GameHarness& game, SendType type, double amount) {
    int times = 0;
    for (const auto& m : game.Bus().Messages())
        if (m.type == type && m.payload.Get<double>(0) == amount) ++times;
    return times;
}

// The segment of the dial drawn under the pointer at the top: the dial turns counter-clockwise by
// its angle, and segment i is drawn clockwise from 45 x i to 45 x (i + 1) degrees of the dial.
int SegmentUnderPointer(GameHarness& game) {
    Node* dial = game.UiNode(WHEEL, "turntable");
    // fmod keeps the sign of its input, so a full turn is added first to bring a slightly negative
    // angle into 0 to 360.
    const float angle = std::fmod(dial->LocalEulerAngles().z + 360.0f, 360.0f);
    for (int i = 0; i < 8; ++i) {
        Node* segment = game.UiNode(WHEEL, "turntable/item" + std::to_string(i));
        // Segments are placed by a negative, clockwise rotation; negating it gives the start
        // angle, such as 180 for segment 4.
        const float from = std::fmod(-segment->LocalEulerAngles().z + 360.0f, 360.0f);
        // A dial at 202.5 degrees lies between 180 and 225, which is segment 4. Both bounds are
        // strict, so a dial resting exactly on a dividing line matches no segment and the result
        // is -1.
        if (angle > from && angle < from + 45.0f) return i;
    }
    return -1;
}

// Spins, lets the wheel turn for `turning` seconds, stops it and waits until it rests.
void SpinAndStop(GameHarness& game, double turning) {
    ASSERT_TRUE(game.Press(WHEEL, "btnYes"));
    game.AdvanceSeconds(turning);
    ASSERT_EQ(Wheel().State(), TurntableState::Turning);
    ASSERT_TRUE(game.Press(WHEEL, "btnYes"));
    game.Tick();
    EXPECT_EQ(Wheel().State(), TurntableState::Stopping);
    // After the free spin, a braking wheel cannot be pressed.
    if (Wheel().OpenTimes() > 0) {
        EXPECT_FALSE(SpinEnabled(game));
    }
    game.AdvanceSeconds(4.0);
    ASSERT_EQ(Wheel().State(), TurntableState::Idle);
}

TEST(TurntableWindowTest, BrakingEndsInTheMiddleOfASegmentOneAndAHalfTurnsOn) {
    const struct {
        // Each expected target is the first segment middle (22.5 + 45 x k) beyond stop + 540. 22.4
        // gives 562.4, just short of the middle at 562.5; 22.6 gives 562.6, just past it, so the
        // wheel goes on to 607.5. The segment comes from the target without its full turns: 652.5
        // - 360 = 292.5, and 292.5 / 45 = 6.5, so segment 6.
        float stop;
        float target;
        int segment;
    } cases[] = {{100.0f, 652.5f, 6}, {90.0f, 652.5f, 6}, {0.0f, 562.5f, 4}, {22.4f, 562.5f, 4}, {22.6f, 607.5f, 5}, {359.0f, 922.5f, 4}};
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(TurntableWindow::StopTarget(c.stop), c.target) << c.stop;
        EXPECT_EQ(TurntableWindow::SegmentAt(c.target, 8), c.segment) << c.stop;
    }
}

TEST(TurntableWindowTest, TheDialShowsTheEightPrizes) {
    GameHarness game(WheelPlayer());
    OpenWheel(game);
    const auto items = TurntableMgr::Instance().GetTurntableItems();
    ASSERT_EQ(items.size(), 8u);
    for (int i = 0; i < 8; ++i) {
        const std::string segment = "turntable/item" + std::to_string(i);
        EXPECT_EQ(game.TextOf(WHEEL, segment + "/TxtCount"), ToolMgr::GetCoinString(items[i].RewardCount())) << i;
        EXPECT_EQ(SpriteOf(game, segment + "/icon"), items[i].Type() == TurnbableRewardType::Coin ? "money" : "diamond") << i;
    }
    // Gold slots follow the park's earning rate.
    EXPECT_EQ(game.TextOf(WHEEL, "turntable/item2/TxtCount"), "20");
    EXPECT_GE(items[1].RewardCount(), OfflineMgr::Instance().GetEarn() * TurntableMgr::MIN_COIN_FACTOR);
}

TEST(TurntableWindowTest, TheFirstSpinIsFreeAndPaysThePrizeUnderThePointerOnce) {
    GameHarness game(WheelPlayer());
    OpenWheel(game);
    EXPECT_TRUE(game.IsShown(WHEEL, "btnYes/txtFree"));
    EXPECT_EQ(SpriteOf(game, "btnYes"), "collect_noad2");
    EXPECT_TRUE(SpinEnabled(game));

    ASSERT_TRUE(game.Press(WHEEL, "btnYes"));
    game.AdvanceSeconds(0.5);
    // Turning: no way out, and the button now stops the wheel.
    EXPECT_EQ(Wheel().State(), TurntableState::Turning);
    EXPECT_FALSE(game.IsShown(WHEEL, "close"));
    EXPECT_FALSE(game.IsShown(WHEEL, "btnYes/Text"));
    EXPECT_TRUE(game.IsShown(WHEEL, "btnYes/txtStop"));
    EXPECT_FALSE(game.IsShown(WHEEL, "btnYes/txtFree"));
    EXPECT_EQ(AdManager::Instance().RewardedShown(), 0);

    // While the wheel turns, Result is its current angle. No time passes between this reading and
    // the press below, so braking starts from the same angle.
    const float stoppedAt = Wheel().Result();
    // From 350 degrees: 350 + 540 = 890, the next middle is 922.5, and less two turns that is
    // 202.5, inside slot 4.
    const int expected = TurntableWindow::SegmentAt(TurntableWindow::StopTarget(stoppedAt), 8);
    // Copied before the payout, so the prize is compared with the list as it stood when the wheel
    // was stopped.
    const auto items = TurntableMgr::Instance().GetTurntableItems();
    game.Bus().Clear();
    ASSERT_TRUE(game.Press(WHEEL, "btnYes"));
    game.AdvanceSeconds(1.0);
    // Still braking: nothing is paid before the wheel rests.
    EXPECT_EQ(Wheel().State(), TurntableState::Stopping);
    EXPECT_EQ(Wheel().OpenTimes(), 0);
    game.AdvanceSeconds(3.0);

    ASSERT_EQ(Wheel().State(), TurntableState::Idle);
    EXPECT_FLOAT_EQ(Wheel().Result(), TurntableWindow::StopTarget(stoppedAt));
    EXPECT_EQ(SegmentUnderPointer(game), expected);
    // Half a second at 700 degrees a second (15 frames) stops at 350 degrees: slot 4, 30 diamonds.
    EXPECT_EQ(expected, 4);
    const TurntableItem& prize = items[static_cast<std::size_t>(expected)];
    const SendType paid = prize.Type() == TurnbableRewardType::Coin ? SendType::GoldChange : SendType::DiamondChange;
    EXPECT_EQ(TimesPaid(game, paid, prize.RewardCount()), 1);
    // The balance held before the spin plus the prize of 30 diamonds.
    EXPECT_EQ(CurrencyMgr::Instance().Diamond(), 30.0 + 30.0);
    EXPECT_EQ(LocalSave::GetInt(TurntableWindow::turnCountKey, 0), 1);
    EXPECT_TRUE(GuideMgr::Instance().IsComplete(GuideId::TurntableCollectBtn));

    // The next spin needs a video; the free mark is gone, the way out is back.
    EXPECT_TRUE(game.IsShown(WHEEL, "close"));
    EXPECT_TRUE(game.IsShown(WHEEL, "btnYes/Text"));
    EXPECT_FALSE(game.IsShown(WHEEL, "btnYes/txtStop"));
    EXPECT_FALSE(game.IsShown(WHEEL, "btnYes/txtFree"));
    EXPECT_EQ(SpriteOf(game, "btnYes"), "btn_collect");
    // Two more seconds at rest must not pay the same prize again.
    game.AdvanceSeconds(2.0);
    EXPECT_EQ(TimesPaid(game, paid, prize.RewardCount()), 1);
}

TEST(TurntableWindowTest, LaterSpinsCostAVideoAndNoVideoMeansNoSpin) {
    {
        GameHarness game(WheelPlayer(1));
        OpenWheel(game);
        EXPECT_FALSE(game.IsShown(WHEEL, "btnYes/txtFree"));
        EXPECT_EQ(SpriteOf(game, "btnYes"), "btn_collect");
        game.Bus().Clear();
        // The first press has to get through the video and set the wheel turning within this
        // second. As one spin is already counted, the helper also checks that the button is
        // disabled during braking.
        SpinAndStop(game, 1.0);
        EXPECT_EQ(AdManager::Instance().RewardedCompleted(), 1);
        EXPECT_EQ(Wheel().OpenTimes(), 2);
        EXPECT_EQ(LocalSave::GetInt(TurntableWindow::turnCountKey, 0), 2);
        const auto items = TurntableMgr::Instance().GetTurntableItems();
        const TurntableItem& prize = items[static_cast<std::size_t>(SegmentUnderPointer(game))];
        const SendType paid = prize.Type() == TurnbableRewardType::Coin ? SendType::GoldChange : SendType::DiamondChange;
        EXPECT_EQ(TimesPaid(game, paid, prize.RewardCount()), 1);
    }
    {
        GameHarness game(WheelPlayer(1, AdScript::None));
        OpenWheel(game);
        EXPECT_EQ(SpriteOf(game, "btnYes"), "btn_collect_off");
        EXPECT_FALSE(SpinEnabled(game));
        // The result is ignored because the button is disabled; what matters is that the state and
        // the count below do not move.
        game.Press(WHEEL, "btnYes");
        game.AdvanceSeconds(0.5);
        EXPECT_EQ(Wheel().State(), TurntableState::Idle);
        EXPECT_EQ(Wheel().OpenTimes(), 1);
    }
    {
        // A video closed before its end gives no spin.
        GameHarness game(WheelPlayer(1, AdScript::NoReward));
        OpenWheel(game);
        game.Press(WHEEL, "btnYes");
        game.AdvanceSeconds(0.5);
        EXPECT_EQ(Wheel().State(), TurntableState::Idle);
        // The count stays at 1, so an unfinished video does not use up a spin either.
        EXPECT_EQ(Wheel().OpenTimes(), 1);
    }
}

TEST(TurntableWindowTest, TheSpinCountSurvivesARestartSoTheFreeSpinIsGone) {
    // No video is on offer at any time, so the spin below can only be the free one.
    GameHarness game(WheelPlayer(0, AdScript::None));
    OpenWheel(game);
    SpinAndStop(game, 0.3);
    EXPECT_EQ(AdManager::Instance().RewardedShown(), 0);
    game.Restart();
    // OpenWheel would boot a second time, so the shortcut is pressed directly. With no video to
    // wait for, one tick is enough.
    ASSERT_TRUE(game.Press(MAIN, "top/btnTurntable"));
    game.Tick();
    EXPECT_EQ(Wheel().OpenTimes(), 1);
    EXPECT_FALSE(game.IsShown(WHEEL, "btnYes/txtFree"));
    EXPECT_FALSE(SpinEnabled(game));
    game.Press(WHEEL, "btnYes");
    game.AdvanceSeconds(0.5);
    EXPECT_EQ(Wheel().State(), TurntableState::Idle);
}

}  // namespace
}  // namespace sp
