/*
 * Plays the map window inside a booted headless game and checks buying a world, switching to it,
 * collecting its cache and the one-off first opening. A test builds a set of saved values, boots a
 * GameHarness on them, opens the window and presses nodes by their path. The results are then read
 * twice: from the window's nodes and from the managers or the save behind them. Presses and time
 * must come in that order, because the window reacts over frames and closes itself in two of the
 * tests.
 */
#include "core/LocalSave.h"
#include "core/ToolMgr.h"
#include "economy/CurrencyMgr.h"
#include "economy/GradeMgr.h"
#include "economy/MapData.h"
#include "economy/MapMgr.h"
#include "park/Customer.h"
#include "park/CustomerMgr.h"
#include "park/ParkMgr.h"
#include "platform/ui/Image.h"
#include "support/GameHarness.h"
#include "ui/MapWindow.h"
#include "ui/UnlockNewWorldWindow.h"
#include "ui/WindowMgr.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>

namespace sp {
namespace {

using Options = GameHarness::Options;

constexpr const char* MAP = "MapWindow";

// Gold and caches are stored as text.
std::string Amount(double gold) { return fmt::format("{:.0f}", gold); }

// Builds the node path of one world's panel, so Panel(1, "GoldCache/Text") gives
// "Bg/Content/Map1/GoldCache/Text".
std::string Panel(int world, const std::string& path) { return "Bg/Content/Map" + std::to_string(world) + "/" + path; }

// Every tutorial step is done and the map has been seen once, so only the map's own behaviour shows.
GameHarness::SavedValues Player(int level, double gold, bool mapSeen = true) {
    GameHarness::SavedValues values;
    // Marks ids 0 to 16 as done, both ends included.
    for (int id = 0; id <= 16; ++id) values.emplace_back("GuideKey" + std::to_string(id), 1);
    values.emplace_back("Grade", level);
    values.emplace_back("Gold", Amount(gold));
    // With mapSeen false the key is left out, not saved as 0, so the save looks like one in which
    // the map was never opened.
    if (mapSeen) values.emplace_back(MapWindow::firstOpenKey, 1);
    // These two are set in both variants; the first opening at level 20 still brings up
    // UnlockNewWorldWindow with them in place.
    values.emplace_back("unlockNewWorldKey", 1);
    values.emplace_back("unlockNewWorldShown", 1);
    return values;
}

// Level 30 lies above the unlock level of 25, so the saved Unlock state fits the player. The state
// is saved as a number and the cache as text, like the gold.
GameHarness::SavedValues WithWorldOneOwned(double cache) {
    auto values = Player(30, 1000);
    values.emplace_back("UnLockStationId1", static_cast<int>(MapState::Unlock));
    values.emplace_back("goldCacheKey1", Amount(cache));
    return values;
}

// Runs one frame after the opening, so the checks that follow see the window after an update.
void OpenMap(GameHarness& game) {
    WindowMgr::Instance().OpenWindow(MAP);
    game.Tick();
}

// The cases sit on both limits. Level 25 with exactly the cost buys, level 24 stays Lock even with
// twice the gold, and level 25 with one coin too few stays CanUnlock.
TEST(MapWindowTest, WorldOneIsBoughtAtItsCostOnlyFromTheUnlockLevelWithTheGold) {
    const double cost = 100000000.0;
    struct Case {
        int level;
        double gold;
        bool bought;
        MapState after;
    } cases[] = {{25, cost, true, MapState::Unlock},
                 {40, cost + 5, true, MapState::Unlock},
                 {24, cost * 2, false, MapState::Lock},
                 {25, cost - 1, false, MapState::CanUnlock}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + ", gold " + Amount(c.gold));
        // A new game for each case keeps one purchase from leaking into the next.
        GameHarness game(Options::WithSaved(Player(c.level, c.gold)));
        game.Boot();
        OpenMap(game);
        // Pins the price first, since the gold of each case is worked out from it.
        ASSERT_DOUBLE_EQ(MapMgr::Instance().GetMapUnlockCost(1), cost);
        // The level alone decides whether the unlock or the lock panel shows; the gold only
        // changes the button's sprite and the tip.
        const bool forSale = game.IsShown(MAP, Panel(1, "Locks/unlock"));
        EXPECT_EQ(forSale, c.level >= 25);
        EXPECT_EQ(game.IsShown(MAP, Panel(1, "Locks/lock")), c.level < 25);
        if (forSale) {
            EXPECT_EQ(game.TextOf(MAP, Panel(1, "Locks/unlock/Text")), ToolMgr::GetCoinString(cost));
            const auto* image = game.UiNode(MAP, Panel(1, "Locks/unlock/btn"))->GetComponent<Image>();
            EXPECT_EQ(image->GetSprite()->name, c.bought ? "ready" : "buy_off");
            EXPECT_EQ(game.IsShown(MAP, Panel(1, "Locks/unlock/Tip")), c.bought);
            // The button takes the press even with the buy_off sprite. The state and gold checks
            // below show that such a press changes nothing.
            EXPECT_TRUE(game.Press(MAP, Panel(1, "Locks/unlock/btn")));
        }
        game.Tick();

        EXPECT_EQ(MapMgr::Instance().GetMapDataByMapId(1)->State(), c.after);
        // For the second case this leaves 5 gold: cost + 5 minus the cost.
        EXPECT_DOUBLE_EQ(CurrencyMgr::Instance().Gold(), c.bought ? c.gold - cost : c.gold);
        EXPECT_EQ(game.IsShown(MAP, Panel(1, "BtnChose")), c.bought);
        EXPECT_EQ(game.IsShown(MAP, Panel(1, "GoldCache")), c.bought);
        // The first purchase shows the hint to go there.
        EXPECT_EQ(game.IsShown(MAP, "NotEnforce"), c.bought);
        // Buying a world does not move the player there; that takes a separate press on BtnChose.
        EXPECT_EQ(MapMgr::Instance().CurrentMapId(), 0);
    }
}

TEST(MapWindowTest, TheLockedNextWorldShowsTheLevelProgress) {
    GameHarness game(Options::WithSaved(Player(20, 0)));
    game.Boot();
    OpenMap(game);
    EXPECT_TRUE(game.IsShown(MAP, Panel(1, "Locks/lock/unlock")));
    EXPECT_EQ(game.TextOf(MAP, Panel(1, "Locks/lock/unlock/Text")), "Lv 20/25");
    // The fill is level over unlock level: 20 / 25 = 0.8.
    EXPECT_FLOAT_EQ(game.UiNode(MAP, Panel(1, "Locks/lock/unlock/unlock_fill"))->GetComponent<Image>()->FillAmount(), 0.8f);
    // Only the next world to unlock has the bar; world 0 is in use.
    EXPECT_FALSE(game.IsShown(MAP, Panel(2, "Locks/lock/unlock")));
    // World 2 still shows its lock panel, only without the progress part.
    EXPECT_TRUE(game.IsShown(MAP, Panel(2, "Locks/lock")));
    EXPECT_TRUE(game.IsShown(MAP, Panel(0, "chose")));
    EXPECT_FALSE(game.IsShown(MAP, Panel(0, "BtnChose")));
}

TEST(MapWindowTest, SwitchingToAnOwnedWorldPaysItsCacheShowsItsParkAndClosesTheMap) {
    GameHarness game(Options::WithSaved(WithWorldOneOwned(2500)));
    game.Boot();
    game.AdvanceSeconds(5);
    OpenMap(game);
    EXPECT_EQ(game.TextOf(MAP, Panel(1, "GoldCache/Text")), ToolMgr::GetCoinString(2500.0));
    // Read after the five seconds of play and just before the press, so the gold earned until then
    // does not count towards the cache payment.
    const double before = CurrencyMgr::Instance().Gold();

    ASSERT_TRUE(game.Press(MAP, Panel(1, "BtnChose")));
    game.Tick();

    EXPECT_EQ(MapMgr::Instance().CurrentMapId(), 1);
    // The choice must reach the save as well as the manager, or a restart would bring back the old
    // world.
    EXPECT_EQ(LocalSave::GetInt(MapMgr::MAP_INDEX, 0), 1);
    EXPECT_DOUBLE_EQ(CurrencyMgr::Instance().Gold(), before + 2500);
    EXPECT_DOUBLE_EQ(CurrencyMgr::Instance().GetCacheMoney(1), 0);
    const auto& parks = ParkMgr::Instance().parksList;
    // Exactly one park may be active: index 1 on, the rest off.
    for (std::size_t w = 0; w < parks.size(); ++w) EXPECT_EQ(parks[w]->ActiveSelf(), w == 1) << "park " << w;
    // The visitors of the world on screen are drawn, those of the world left are not.
    CustomerMgr& customers = CustomerMgr::Instance();
    // Without this check an empty list would let the next loop pass without testing anything.
    ASSERT_FALSE(customers.customerDic[1].empty());
    for (Customer* c : customers.customerDic[1]) EXPECT_NE(c->view, nullptr);
    for (Customer* c : customers.customerDic[0]) EXPECT_EQ(c->view, nullptr);
    // The two markers have swapped places: the new world shows chose, and the world just left can
    // be chosen again.
    EXPECT_TRUE(game.IsShown(MAP, Panel(1, "chose")));
    EXPECT_TRUE(game.IsShown(MAP, Panel(0, "BtnChose")));
    // Choosing a world dismisses the hint for good.
    EXPECT_TRUE(LocalSave::GetBool(MapWindow::guideKey, false));

    // The window's nodes are checked before this wait, because the map closes itself during it.
    game.AdvanceSeconds(0.3);
    EXPECT_FALSE(WindowMgr::Instance().IsOpen(MAP));
}

TEST(MapWindowTest, ACacheIsCollectedIntoTheWalletExactlyOnce) {
    GameHarness game(Options::WithSaved(WithWorldOneOwned(777)));
    game.Boot();
    OpenMap(game);
    const double before = CurrencyMgr::Instance().Gold();
    ASSERT_TRUE(game.Press(MAP, Panel(1, "GoldCache/BtnGet")));
    game.Tick();
    // The second press is still accepted, but the cache is empty by then, so the wallet gains 777
    // once and not 1554.
    ASSERT_TRUE(game.Press(MAP, Panel(1, "GoldCache/BtnGet")));
    game.Tick();

    EXPECT_DOUBLE_EQ(CurrencyMgr::Instance().Gold(), before + 777);
    EXPECT_DOUBLE_EQ(CurrencyMgr::Instance().GetCacheMoney(1), 0);
    EXPECT_EQ(game.TextOf(MAP, Panel(1, "GoldCache/Text")), ToolMgr::GetCoinString(0.0));
    // Unlike BtnChose, collecting leaves the current world as it is and the map open.
    EXPECT_EQ(MapMgr::Instance().CurrentMapId(), 0);
    EXPECT_TRUE(WindowMgr::Instance().IsOpen(MAP));
}

TEST(MapWindowTest, TheFirstOpeningClosesItselfAndThenOffersTheProgressGift) {
    GameHarness game(Options::WithSaved(Player(20, 0, false)));
    game.Boot();
    ASSERT_FALSE(LocalSave::GetBool(MapWindow::firstOpenKey, false));
    OpenMap(game);
    EXPECT_TRUE(game.IsShown(MAP, "TextTip"));
    game.AdvanceSeconds(5.2);

    EXPECT_FALSE(WindowMgr::Instance().IsOpen(MAP));
    EXPECT_TRUE(LocalSave::GetBool(MapWindow::firstOpenKey, false));
    ASSERT_TRUE(WindowMgr::Instance().IsOpen("UnlockNewWorldWindow"));
    // The percentage is the same ratio as in the map's progress bar: 20 of 25 levels is 80%.
    EXPECT_EQ(game.TextOf("UnlockNewWorldWindow", "txtTitle"), "Congratulations, second world unlocked 80%!");
    game.AdvanceSeconds(0.5);
    // Drops the earlier messages, so the counts below cover only what happens from the press on.
    game.Bus().Clear();
    ASSERT_TRUE(game.Press("UnlockNewWorldWindow", "button/btnYes"));
    EXPECT_EQ(game.Bus().Count(SendType::CloseCollectWindow), 1);
    // The park keeps paying into the wallet too; the gift is its own change.
    int gifts = 0;
    // Each comparison adds 0 or 1. The payload is read as a double only after the type has
    // matched, since other messages may carry something else there.
    for (const auto& m : game.Bus().Messages())
        gifts += m.type == SendType::GoldChange && m.payload.Get<double>(0) == UnlockNewWorldWindow::PROGRESS_GOLD;
    EXPECT_EQ(gifts, 1);

    // From the second opening on the map stays open.
    OpenMap(game);
    EXPECT_FALSE(game.IsShown(MAP, "TextTip"));
    // Six seconds go past the 5.2 after which the first opening had closed itself.
    game.AdvanceSeconds(6);
    EXPECT_TRUE(WindowMgr::Instance().IsOpen(MAP));
}

}  // namespace
}  // namespace sp
