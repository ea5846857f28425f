/*
 * Checks the main screen from the outside: a test boots a headless game, with or without stored
 * progress, then presses buttons, adds gold or sends messages and reads the result from the
 * screen's nodes and the game's managers. Covered are buying upgrades, which buttons show at which
 * progress, how the layout follows screen height and banner, and the labels and effects that
 * messages drive. The last two tests restart the game to see that a tip shown once stays away.
 * Tutorial steps stored as done keep the tutorial from getting in the way.
 */
#include "core/LocalSave.h"
#include "core/Send.h"
#include "core/ToolMgr.h"
#include "economy/CurrencyMgr.h"
#include "economy/DataMgr.h"
#include "economy/GuideId.h"
#include "economy/GuideMgr.h"
#include "economy/MapMgr.h"
#include "economy/RewardMgr.h"
#include "platform/ui/Text.h"
#include "platform/device/Device.h"
#include "platform/look/Animator.h"
#include "platform/look/ParticleEffect.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "services/AdManager.h"
#include "support/GameHarness.h"
#include "ui/MainWindow.h"
#include "ui/WindowMgr.h"

#include <gtest/gtest.h>

namespace sp {
namespace {

using Options = GameHarness::Options;

constexpr const char* MAIN = "MainWindow";

// Every tutorial step before the shortcut buttons is done, so the requests of a test are its own.
std::vector<std::pair<std::string, StoreValue>> TutorialDoneUpTo(int lastStep) {
    // The last step is included: TutorialDoneUpTo(1) gives GuideKey0 and GuideKey1, each stored as
    // the integer 1. A negative step gives an empty list.
    std::vector<std::pair<std::string, StoreValue>> values;
    for (int id = 0; id <= lastStep; ++id) values.emplace_back("GuideKey" + std::to_string(id), 1);
    return values;
}

// A request counts when its first payload value is true; the second is the step's number. The
// order of sending is kept, so front() is the earliest since the bus was cleared.
std::vector<int> GuideRequests(const GameHarness& game) {
    std::vector<int> steps;
    for (const auto& m : const_cast<GameHarness&>(game).Bus().Messages())
        if (m.type == SendType::RequestShowGuide && m.payload.Get<bool>(0)) steps.push_back(m.payload.Get<int>(1));
    return steps;
}

TEST(MainWindowTest, BuyingTheTicketUpgradeByPressingItsButtonShowsTheNewLevelCostAndGold) {
    // Steps 0 and 1 are done here, since a new game keeps the ticket button hidden at first.
    auto saved = TutorialDoneUpTo(1);
    saved.emplace_back("Gold", std::string("1000"));
    GameHarness game(Options::WithSaved(saved));
    game.Boot();
    BaseData& ticket = *DataMgr::Instance().GetCurrentDatas().ticketData;
    // A copy of the first price. GetCost follows the level, so the same call after the purchase
    // gives the price of the next level.
    const double cost = ticket.GetCost();
    ASSERT_EQ(game.TextOf(MAIN, "BtnTicket/lv"), "Lv 0");
    ASSERT_EQ(game.TextOf(MAIN, "BtnTicket/cost"), ToolMgr::GetCoinString(cost));

    EXPECT_TRUE(game.Press(MAIN, "BtnTicket"));
    game.AdvanceSeconds(1);

    EXPECT_EQ(ticket.Level(), 1);
    EXPECT_DOUBLE_EQ(CurrencyMgr::Instance().Gold(), 1000 - cost);
    EXPECT_EQ(game.TextOf(MAIN, "BtnTicket/lv"), "Lv 1");
    EXPECT_EQ(game.TextOf(MAIN, "BtnTicket/cost"), ToolMgr::GetCoinString(ticket.GetCost()));
    // If the price stayed the same, the cost label check above would pass even on a label that was
    // never refreshed.
    EXPECT_NE(ticket.GetCost(), cost);
    EXPECT_EQ(game.TextOf(MAIN, "top/TxtCurrency"), ToolMgr::GetCoinString(1000 - cost));
}

TEST(MainWindowTest, AnUnaffordableUpgradeIsCoveredAndAPressChangesNothing) {
    auto saved = TutorialDoneUpTo(1);
    saved.emplace_back("Gold", std::string("100"));
    GameHarness game(Options::WithSaved(saved));
    game.Boot();
    BaseData& ticket = *DataMgr::Instance().GetCurrentDatas().ticketData;
    // Makes sure that 100 gold really falls short of the first price, or the test would prove
    // nothing.
    ASSERT_GT(ticket.GetCost(), 100);
    EXPECT_TRUE(game.IsShown(MAIN, "BtnTicket"));
    EXPECT_TRUE(game.UiNode(MAIN, "BtnTicket/off")->GetComponent<Image>()->Enabled());

    game.Press(MAIN, "BtnTicket");
    EXPECT_EQ(ticket.Level(), 0);
    EXPECT_DOUBLE_EQ(CurrencyMgr::Instance().Gold(), 100);
    EXPECT_EQ(game.TextOf(MAIN, "BtnTicket/lv"), "Lv 0");
}

TEST(MainWindowTest, APressThatSlidesOffAnUpgradeButtonBuysNothing) {
    auto saved = TutorialDoneUpTo(1);
    saved.emplace_back("Gold", std::string("1000"));
    GameHarness game(Options::WithSaved(saved));
    game.Boot();
    BaseData& ticket = *DataMgr::Instance().GetCurrentDatas().ticketData;
    ASSERT_TRUE(game.PressDown(MAIN, "BtnTicket"));
    game.AdvanceSeconds(0.2);
    EXPECT_EQ(ticket.Level(), 0);  // nothing is bought while the press is down
    // The press moves to the middle of the screen, off the button, and ends there.
    game.MovePress({static_cast<float>(Device::ScreenWidth()) / 2, static_cast<float>(Device::ScreenHeight()) / 2});
    game.Release();
    game.AdvanceSeconds(1);
    EXPECT_EQ(ticket.Level(), 0);
    EXPECT_DOUBLE_EQ(CurrencyMgr::Instance().Gold(), 1000);
}

TEST(MainWindowTest, HoldingAnUpgradeButtonBuysLevelAfterLevelUntilTheGoldRunsOut) {
    auto saved = TutorialDoneUpTo(1);
    saved.emplace_back("Gold", std::string("0"));
    GameHarness game(Options::WithSaved(saved));
    game.Boot();
    BaseData& ticket = *DataMgr::Instance().GetCurrentDatas().ticketData;
    // Gold for exactly four levels and half of the fifth.
    double gold = 0;
    // Each pass sets the level on the live data just to read its price. The sum is the prices at
    // levels 0 to 3 plus half the price at level 4, so the fifth purchase cannot be paid.
    for (int level = 0; level < 5; ++level) {
        ticket.SetLevel(level);
        gold += level < 4 ? ticket.GetCost() : ticket.GetCost() / 2;
    }
    // Back to 0 before the gold arrives, or the hold below would start from level 4.
    ticket.SetLevel(0);
    CurrencyMgr::Instance().AddGold(gold);
    game.Tick();

    ASSERT_TRUE(game.PressDown(MAIN, "BtnTicket"));
    // The button is still held at this point, so the levels come from the hold itself, and level 4
    // is where the gold gives out.
    game.AdvanceSeconds(2);
    EXPECT_EQ(ticket.Level(), 4);
    EXPECT_GE(CurrencyMgr::Instance().Gold(), 0);
    game.Release();
    game.AdvanceSeconds(0.5);
    // The release added no purchase of its own.
    EXPECT_EQ(ticket.Level(), 4);
}

TEST(MainWindowTest, ANewGameShowsNoUpgradeButtonUntilTheFirstSeatsUpgradeIsAffordable) {
    GameHarness game;
    game.Boot();
    for (const char* button : {"BtnTicket", "BtnLiftSpeed", "BtnCustomers"}) EXPECT_FALSE(game.IsShown(MAIN, button)) << button;

    // 89 gold leaves the first seats upgrade one short; the single gold added next tips it.
    CurrencyMgr::Instance().AddGold(89);
    EXPECT_FALSE(game.IsShown(MAIN, "BtnCustomers"));
    game.Bus().Clear();

    // The test runs no tick before it looks, so the button has to react to the change of gold
    // itself.
    CurrencyMgr::Instance().AddGold(1);
    EXPECT_TRUE(game.IsShown(MAIN, "BtnCustomers"));
    EXPECT_FALSE(game.IsShown(MAIN, "BtnTicket"));
    EXPECT_FALSE(game.IsShown(MAIN, "BtnLiftSpeed"));
    const auto requests = GuideRequests(game);
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.front(), static_cast<int>(GuideId::SlideUpgradeBtn));
}

TEST(MainWindowTest, ShortcutButtonsAppearWithTheSeatsLevelOfTheFirstWorld) {
    struct Case {
        int seats;
        std::vector<const char*> shown;
    };
    // All six are checked in each case, so a button that shows too early fails just like one that
    // is missing.
    const std::vector<const char*> all = {"btnRole", "top/btnTurntable", "Btns/BtnOrnaments", "top/btnSign",
                                          "Btns/BtnFacility", "Btns/BtnMap"};
    // From the second row on, each row adds one button to the row before. With 16 seats, for
    // instance, the sign button has joined the first three, while the facility and map buttons are
    // still hidden.
    const std::vector<Case> cases = {
        {12, {}},
        {13, {"btnRole"}},
        {14, {"btnRole", "top/btnTurntable"}},
        {15, {"btnRole", "top/btnTurntable", "Btns/BtnOrnaments"}},
        {16, {"btnRole", "top/btnTurntable", "Btns/BtnOrnaments", "top/btnSign"}},
        {19, {"btnRole", "top/btnTurntable", "Btns/BtnOrnaments", "top/btnSign", "Btns/BtnFacility"}},
        {20, {"btnRole", "top/btnTurntable", "Btns/BtnOrnaments", "top/btnSign", "Btns/BtnFacility", "Btns/BtnMap"}},
    };
    for (const Case& c : cases) {
        auto saved = TutorialDoneUpTo(static_cast<int>(GuideId::TurntableCollectBtn));
        saved.emplace_back("Seat_Data_Level0", c.seats);
        GameHarness game(Options::WithSaved(saved));
        game.Boot();
        for (const char* button : all) {
            // The string_view makes find compare the text; two const char pointers would be
            // compared by address.
            const bool expected = std::find(c.shown.begin(), c.shown.end(), std::string_view(button)) != c.shown.end();
            EXPECT_EQ(game.IsShown(MAIN, button), expected) << "seats " << c.seats << ": " << button;
        }
    }
}

TEST(MainWindowTest, AnUnlockedSecondWorldShowsTheShortcutsWhateverTheSeats) {
    auto saved = TutorialDoneUpTo(1);
    // No seats are stored, so the shortcuts can owe nothing to the thresholds of the test above.
    saved.emplace_back("UnLockStationId1", 1);
    GameHarness game(Options::WithSaved(saved));
    game.Boot();
    ASSERT_TRUE(MapMgr::Instance().IsMapUnLocked(1));
    for (const char* button : {"btnRole", "top/btnTurntable", "Btns/BtnOrnaments", "top/btnSign", "Btns/BtnFacility"})
        EXPECT_TRUE(game.IsShown(MAIN, button)) << button;
    // The map button is the exception and stays hidden here.
    EXPECT_FALSE(game.IsShown(MAIN, "Btns/BtnMap"));
}

TEST(MainWindowTest, EveryShortcutOpensItsWindowInFrontOfTheMainScreen) {
    struct Case {
        const char* path;
        const char* window;
    };
    const Case cases[] = {
        {"top/BtnSetting", "SettingWindow"},       {"top/btnSign", "SignWindow"},
        {"top/btnTurntable", "TurntableWindow"},   {"Btns/BtnMap", "MapWindow"},
        {"Btns/BtnOrnaments", "OrnamentsWindow"},  {"Btns/BtnFacility", "FacilityWindow"},
        {"btnRole", "RoleWindow"},
    };
    for (const Case& c : cases) {
        // Far enough into the game that every shortcut is shown and the tutorial is over.
        auto saved = TutorialDoneUpTo(16);
        // Twice the 20 seats at which the test above has every shortcut showing.
        saved.emplace_back("Seat_Data_Level0", 40);
        GameHarness game(Options::WithSaved(saved));
        game.Boot();
        ASSERT_TRUE(game.Press(MAIN, c.path)) << c.path;
        game.AdvanceSeconds(0.5);
        EXPECT_TRUE(WindowMgr::Instance().IsOpen(c.window)) << c.path;
        EXPECT_FALSE(game.Logs().Contains(LogLevel::Error, "open window fail")) << c.path;
    }
}

TEST(MainWindowTest, TheTopBarMovesDownOnlyOnScreensTallerThanTwoToOne) {
    // The limit is a height of twice the width: 2160 / 1080 is exactly 2 and moves nothing, 2340 /
    // 1080 is about 2.17 and lowers the bar by 88. The 1920 row has to stay first, because it sets
    // the base the others are measured against.
    const std::vector<std::pair<int, float>> cases = {{1920, 0}, {2160, 0}, {2340, -88}};
    float base = 0;
    for (const auto& [height, shift] : cases) {
        GameHarness game;
        // Set before Boot, so that the main screen comes up with this height from the start.
        Device::SetScreenSize(1080, height);
        game.Boot();
        const float y = game.UiNode(MAIN, "top")->GetComponent<RectTransform>()->AnchoredPosition().y;
        if (height == 1920) base = y;
        EXPECT_FLOAT_EQ(y - base, shift) << height;
    }
}

TEST(MainWindowTest, UpgradeButtonsSitAtTheirHeightWithoutABanner) {
    GameHarness game(Options::WithSaved(TutorialDoneUpTo(1)));
    game.Boot();
    for (const char* button : {"BtnTicket", "BtnLiftSpeed", "BtnCustomers"})
        EXPECT_FLOAT_EQ(game.UiNode(MAIN, button)->GetComponent<RectTransform>()->AnchoredPosition().y,
                        MainWindow::BtnHeight);
}

TEST(MainWindowTest, TheUpgradeButtonsMakeRoomForALoadedBanner) {
    for (const auto& [ads, height] : {std::pair{AdScript::Ready, MainWindow::BtnHeight + MainWindow::BannerHeight},
                                      std::pair{AdScript::None, MainWindow::BtnHeight}}) {
        Options options = Options::WithSaved(TutorialDoneUpTo(1));
        options.ads = ads;
        GameHarness game(options);
        game.Boot();
        game.AdvanceSeconds(0.5);
        // Confirms that the banner is really up or absent before the heights are judged.
        EXPECT_EQ(AdManager::Instance().IsShowBanner(), ads == AdScript::Ready);
        for (const char* button : {"BtnTicket", "BtnLiftSpeed", "BtnCustomers"})
            EXPECT_FLOAT_EQ(game.UiNode(MAIN, button)->GetComponent<RectTransform>()->AnchoredPosition().y, height)
                << button;
    }
}

TEST(MainWindowTest, AFinishedBoxCountdownShowsTheNewClientTextAndTheMarker) {
    auto saved = TutorialDoneUpTo(1);
    saved.emplace_back("Seat_Data_Level0", 13);
    GameHarness game(Options::WithSaved(saved));
    game.Boot();
    // The payload is the time left in seconds; 0 means the box is ready.
    Send::SendMsg(SendType::OpenBoxTimeChange, {0.0f});
    EXPECT_EQ(game.TextOf(MAIN, "btnRole/txtTime"), "New VIP client");
    EXPECT_TRUE(game.IsShown(MAIN, "btnRole/Tip"));
    Send::SendMsg(SendType::OpenBoxTimeChange, {65.0f});
    EXPECT_EQ(game.TextOf(MAIN, "btnRole/txtTime"), ToolMgr::FormatTimeThree(65));
    EXPECT_FALSE(game.IsShown(MAIN, "btnRole/Tip"));
    // The clock counts down second by second, and shows again after the box was ready.
    for (float seconds : {64.5f, 64.0f, 0.0f, 64.0f, 3600.0f}) {
        Send::SendMsg(SendType::OpenBoxTimeChange, {seconds});
        EXPECT_EQ(game.TextOf(MAIN, "btnRole/txtTime"),
                  seconds > 0 ? ToolMgr::FormatTimeThree(seconds) : std::string("New VIP client"))
            << seconds;
    }
}

TEST(MainWindowTest, PassingABigLevelRestartsTheFillAndCelebratesOnThatButton) {
    auto saved = TutorialDoneUpTo(1);
    saved.emplace_back("Price_Level0", 3);
    saved.emplace_back("Gold", std::string("1e9"));
    GameHarness game(Options::WithSaved(saved));
    game.Boot();
    // The fill moves over time, so it gets a second to settle. At level 3 it stands at 0.75, and
    // the next purchase passes the big level.
    game.AdvanceSeconds(1);
    Image* fill = game.UiNode(MAIN, "BtnTicket/exp/exp_fill")->GetComponent<Image>();
    ASSERT_FLOAT_EQ(fill->FillAmount(), 0.75f);

    ASSERT_TRUE(game.Press(MAIN, "BtnTicket"));
    EXPECT_FLOAT_EQ(fill->FillAmount(), 0);
    EXPECT_EQ(game.UiNode(MAIN, "BtnTicket/Bigupgrade")->GetComponent<Animator>()->CurrentTrigger(), "Show");
    EXPECT_TRUE(game.UiNode(MAIN, "BtnTicket/Bigupgrade")->GetComponent<ParticleEffect>()->IsPlaying());
    EXPECT_EQ(game.UiNode(MAIN, "BtnLiftSpeed/Bigupgrade")->GetComponent<Animator>()->CurrentTrigger(), "");
    game.AdvanceSeconds(1);
    EXPECT_FLOAT_EQ(fill->FillAmount(), 0.08f);
}

TEST(MainWindowTest, TheExperienceGainShowsOnlyDuringTheExperienceBoost) {
    GameHarness game(Options::WithSaved(TutorialDoneUpTo(1)));
    game.Boot();
    Text* label = game.UiNode(MAIN, "top/TxtAddExp")->GetComponent<Text>();
    // The message carries the gain and the bar's new fill. Without the boost the gain stays
    // unseen.
    Send::SendMsg(SendType::ExpChange, {5.0, 0.1f});
    EXPECT_FALSE(label->Enabled());

    RewardMgr::Instance().Reward(RewardType::Exp);
    Send::SendMsg(SendType::ExpChange, {5.0, 0.2f});
    EXPECT_TRUE(label->Enabled());
    EXPECT_EQ(label->GetText(), ToolMgr::GetCoinString("+", 5.0));
    game.AdvanceSeconds(0.5);
    EXPECT_GT(label->GetNode()->LocalScale().x, 0);
    // A second gain within the label's run starts it over from nothing.
    Send::SendMsg(SendType::ExpChange, {7.0, 0.3f});
    // The half second before had grown the label, so a scale of 0 shows that the run began anew,
    // at full opacity.
    EXPECT_EQ(label->GetNode()->LocalScale().x, 0);
    EXPECT_FLOAT_EQ(label->GetColor().a, 1);
    game.AdvanceSeconds(1.2);
    EXPECT_FLOAT_EQ(label->GetColor().a, 0);
    // 0.3 is the fill from the last of the three messages.
    EXPECT_FLOAT_EQ(game.UiNode(MAIN, "top/exp/expFill")->GetComponent<Image>()->FillAmount(), 0.3f);
}

TEST(MainWindowTest, TheNewWorldTipIsOfferedOnceEvenAcrossRestarts) {
    auto saved = TutorialDoneUpTo(1);
    saved.emplace_back("UnLockStationId1", static_cast<int>(MapState::CanUnlock));
    saved.emplace_back("Gold", std::string("200000000"));
    GameHarness game(Options::WithSaved(saved));
    game.Boot();
    ASSERT_TRUE(MapMgr::Instance().HasSomeUnlock());
    ASSERT_TRUE(WindowMgr::Instance().IsOpen("UnlockNewWorldWindow"));
    EXPECT_EQ(game.TextOf("UnlockNewWorldWindow", "txtTitle"), "Unlock new world!");
    EXPECT_TRUE(MainWindow::Instance()->AppearUnlockNewWorldTip());
    // The key is set as soon as the tip shows, before the player has answered it.
    EXPECT_EQ(LocalSave::GetInt(MainWindow::unlockNewWorldKey, 0), 1);
    game.AdvanceSeconds(0.5);
    ASSERT_TRUE(game.Press("UnlockNewWorldWindow", "button/btnYes"));
    game.AdvanceSeconds(0.5);
    EXPECT_EQ(game.Bus().Count(SendType::CloseNewWorldTipWindow), 1);

    CurrencyMgr::Instance().AddGold(10);
    game.Restart();
    game.AdvanceSeconds(0.5);
    EXPECT_FALSE(WindowMgr::Instance().IsOpen("UnlockNewWorldWindow"));
}

TEST(MainWindowTest, ASaveThatSpentTheNewWorldTipWithoutItsWindowGetsItOnce) {
    auto saved = TutorialDoneUpTo(1);
    saved.emplace_back("UnLockStationId1", static_cast<int>(MapState::CanUnlock));
    saved.emplace_back("Gold", std::string("200000000"));
    // Only this key is stored, not unlockNewWorldShownKey. A save in this state counts as one
    // whose tip was used up without its window, so the tip is offered again and the second key is
    // set.
    saved.emplace_back(MainWindow::unlockNewWorldKey, 1);
    GameHarness game(Options::WithSaved(saved));
    game.Boot();

    EXPECT_TRUE(WindowMgr::Instance().IsOpen("UnlockNewWorldWindow"));
    EXPECT_EQ(game.Logs().Count(LogLevel::Info, "the new world tip was stored as shown without its window; it is offered again"), 1);
    EXPECT_TRUE(LocalSave::GetBool(MainWindow::unlockNewWorldShownKey, false));

    // Both keys are stored by now, so the restart leaves the window closed.
    game.Restart();
    EXPECT_FALSE(WindowMgr::Instance().IsOpen("UnlockNewWorldWindow"));
}

}  // namespace
}  // namespace sp
