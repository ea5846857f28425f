/*
 * Boots a whole game from chosen saved values and checks the ornaments and facilities windows
 * through the same presses a player makes. A test builds a GameHarness, calls Boot, opens a window
 * from the main screen with Open, and then compares texts, sprites and visibility of the rows with
 * what the managers report. Managers are reached through their singletons, so a test sees the
 * effect of a press on gold, levels, queues and scene nodes as well as in the window. Boot has to
 * come before any Open, and a Tick follows a press or a change of state before the rows are read.
 * Where a test has several cases, each one gets its own harness and so its own game.
 */
#include "core/ToolMgr.h"
#include "economy/CurrencyMgr.h"
#include "economy/FacilityMgr.h"
#include "economy/GradeMgr.h"
#include "economy/MapMgr.h"
#include "economy/OrnamentsMgr.h"
#include "park/CustomerMgr.h"
#include "platform/device/Device.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/AdManager.h"
#include "support/GameHarness.h"
#include "ui/BaseWindow.h"
#include "ui/WindowMgr.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace sp {
namespace {

using Options = GameHarness::Options;
using Saved = GameHarness::SavedValues;

constexpr const char* MAIN = "MainWindow";
constexpr const char* ORNAMENTS = "OrnamentsWindow";
constexpr const char* FACILITIES = "FacilityWindow";

// Builds the path of one list row below the window's node. Row(0, "Text") gives "Bg/Scroll
// View/Viewport/Content/UpgradeItem0/Text"; with no child the path ends at the row itself, without
// a trailing slash.
std::string Row(int index, const std::string& child = "") {
    std::string path = "Bg/Scroll View/Viewport/Content/UpgradeItem" + std::to_string(index);
    return child.empty() ? path : path + "/" + child;
}

// A player past the tutorial whose main screen shows both shortcut buttons.
Saved Player(double gold, int grade) {
    // Gold is saved as text, so 1'000'000 becomes "1000000.000000", while the other two values are
    // 32-bit integers. Keep these types when adding values, as the tests read stored values back
    // by type.
    return {{"Gold", std::to_string(gold)}, {"Grade", std::int32_t{grade}}, {"Seat_Data_Level0", std::int32_t{20}}};
}

// Every name other than ORNAMENTS gets the facility button, so a third window would need its own
// branch here.
const char* ButtonOf(const std::string& window) {
    return window == ORNAMENTS ? "Btns/BtnOrnaments" : "Btns/BtnFacility";
}

// The assertions return from this helper alone: after a failed opening the calling test still runs
// its next lines. The second of game time lets the opening finish before IsOpen is asked.
void Open(GameHarness& game, const std::string& window) {
    ASSERT_TRUE(game.Press(MAIN, ButtonOf(window))) << window;
    game.AdvanceSeconds(1);
    ASSERT_TRUE(WindowMgr::Instance().IsOpen(window)) << window;
}

// A missing node, a node without an Image and an Image without a sprite all give an empty string,
// so a wrong path shows up as a failed comparison and not as a null access.
std::string SpriteOf(GameHarness& game, const std::string& window, const std::string& path) {
    Node* node = game.UiNode(window, path);
    const Image* image = node ? node->GetComponent<Image>() : nullptr;
    return image && image->GetSprite() ? image->GetSprite()->name : "";
}

// Visitors the world's entry queues hold when every newcomer that fits has joined.
std::size_t QueueCapacity(int mapId, int& queuesUsed) {
    // Adds visitors until GetEntryIndex turns negative, which means no queue has a place left, and
    // then counts who is waiting. The queues stay full afterwards, so call it once per game and
    // after any purchase being measured.
    CustomerMgr& park = CustomerMgr::Instance();
    int place = 0;
    while (park.GetEntryIndex(mapId, place) >= 0) park.AddCustom(mapId);
    std::size_t total = 0;
    // The caller's old value is discarded; queues without visitors do not count as used.
    queuesUsed = 0;
    for (const auto& queue : park.queueDic[mapId]) {
        total += queue.size();
        if (!queue.empty()) ++queuesUsed;
    }
    return total;
}

TEST(UpgradeWindowsTest, BuyingAnOrnamentTakesItsCostRaisesItsLevelSpeedsTheSlideAndRefreshesTheRow) {
    GameHarness game(Options::WithSaved(Player(1'000'000, 10)));
    game.Boot();
    Open(game, ORNAMENTS);
    // A reference, so level() and GetCost() read the new state after the purchase. The price paid
    // and the old slide speed are copied beforehand because the press changes both.
    UpgradeData& tree = *OrnamentsMgr::Instance().GetOrnamentDataByName(0, "0");
    const double cost = tree.GetCost();
    const float slideSpeed = CustomerMgr::Instance().GetSlideSpeed(0);
    EXPECT_EQ(game.TextOf(ORNAMENTS, Row(0, "Text")), "Tree");
    EXPECT_EQ(game.TextOf(ORNAMENTS, Row(0, "Text (1)")), "0/3");
    // The expected text comes from the same formatter the game offers, so the check is about which
    // cost is shown and not about how numbers are written.
    EXPECT_EQ(game.TextOf(ORNAMENTS, Row(0, "BtnUpgrade/Text")), ToolMgr::GetCoinString(cost));
    EXPECT_EQ(SpriteOf(game, ORNAMENTS, Row(0, "Icon")), "Tree");
    EXPECT_EQ(SpriteOf(game, ORNAMENTS, Row(0, "BtnUpgrade")), "buy");
    EXPECT_TRUE(game.IsShown(ORNAMENTS, Row(0, "BtnUpgrade/Tip")));
    EXPECT_EQ(game.TextOf(ORNAMENTS, Row(3, "Text")), "Pool Decoration");

    EXPECT_TRUE(game.Press(ORNAMENTS, Row(0, "BtnUpgrade")));
    game.Tick();
    // The purchase closes the window for the unlock banner; its rows were refreshed all the same.
    EXPECT_FALSE(WindowMgr::Instance().IsOpen(ORNAMENTS));
    // The manager still returns a window that is closed, so its rows can be read straight from its
    // node.
    const Node* window = WindowMgr::Instance().GetWindow(ORNAMENTS)->GetNode();
    auto rowText = [window](const std::string& path) {
        const Node* node = window->Find(path);
        const Text* text = node ? node->GetComponent<Text>() : nullptr;
        return text ? text->GetText() : std::string();
    };

    EXPECT_EQ(tree.level(), 1);
    // The new level must reach the store as well as the object. std::get throws if the value was
    // saved as anything but a 32-bit integer.
    EXPECT_EQ(std::get<std::int32_t>(*game.Store().Get("Fish_LevelTree0")), 1);
    EXPECT_DOUBLE_EQ(CurrencyMgr::Instance().Gold(), 1'000'000 - cost);
    // The first level multiplies the speed by 1.15, which is the same 15% the description is
    // expected to end with below.
    EXPECT_FLOAT_EQ(CustomerMgr::Instance().GetSlideSpeed(0), slideSpeed * 1.15f);
    EXPECT_EQ(rowText(Row(0, "Text (1)")), "1/3");
    EXPECT_EQ(rowText(Row(0, "TxtDes")), tree.GetDes());
    EXPECT_TRUE(rowText(Row(0, "TxtDes")).ends_with("15%"));
    EXPECT_EQ(rowText(Row(0, "BtnUpgrade/Text")), ToolMgr::GetCoinString(tree.GetCost()));
    EXPECT_NE(tree.GetCost(), cost);

    // The decoration of the first level appears once the window has had time to close.
    Node* firstTree = Scene::Get().Find("Parks")->Find("Park1/Tree")->Children().front().get();
    // Half a second more than the delay keeps the check away from the exact frame on which the
    // tree appears.
    game.AdvanceSeconds(OrnamentsMgr::PURCHASE_DELAY + 0.5);
    EXPECT_TRUE(firstTree->ActiveSelf());
}

// One purchase and the queue places expected around it. Measuring fills the queues, so a purchase
// run measures just the figure after it; the starting six places are measured by the test without
// a purchase.
struct FacilityCase {
    int row;
    const char* key;
    std::size_t capacityBefore, capacityAfter;
    int queuesAfter;
};

TEST(UpgradeWindowsTest, BuyingAFacilityTakesItsCostRaisesItsLevelAndWidensTheQueues) {
    // One queue of six places to start with: the ticket office opens a second queue, the queue
    // facility adds a place to each.
    const std::vector<FacilityCase> cases = {{1, FacilityMgr::TICKET_OFFICE, 6, 12, 2}, {2, FacilityMgr::QUEUE, 6, 7, 1}};
    for (const FacilityCase& c : cases) {
        SCOPED_TRACE(c.key);
        // A new game for each case: the second facility is bought from level 0 with full gold and
        // with queues the first case did not touch.
        GameHarness game(Options::WithSaved(Player(1'000'000, 10)));
        game.Boot();
        Open(game, FACILITIES);
        UpgradeData& item = *FacilityMgr::Instance().GetFacilityDataByName(0, c.key);
        const double cost = item.GetCost();
        // Read before the press, because the same label shows "1/..." afterwards.
        const std::string levelBefore = game.TextOf(FACILITIES, Row(c.row, "Text (1)"));
        EXPECT_EQ(game.TextOf(FACILITIES, Row(c.row, "Text")), item.name());
        EXPECT_EQ(game.TextOf(FACILITIES, Row(c.row, "BtnUpgrade/Text")), ToolMgr::GetCoinString(cost));

        EXPECT_TRUE(game.Press(FACILITIES, Row(c.row, "BtnUpgrade")));
        game.Tick();

        EXPECT_EQ(item.level(), 1);
        EXPECT_DOUBLE_EQ(CurrencyMgr::Instance().Gold(), 1'000'000 - cost);
        EXPECT_EQ(levelBefore, "0/" + std::to_string(item.maxLevel()));
        EXPECT_EQ(game.TextOf(FACILITIES, Row(c.row, "Text (1)")), "1/" + std::to_string(item.maxLevel()));
        EXPECT_EQ(game.TextOf(FACILITIES, Row(c.row, "BtnUpgrade/Text")), ToolMgr::GetCoinString(item.GetCost()));

        int queuesUsed = 0;
        // The total and the number of queues are checked together: 12 places in two queues means a
        // queue was added, 7 places in one queue means the queue grew longer.
        EXPECT_EQ(QueueCapacity(0, queuesUsed), c.capacityAfter);
        EXPECT_EQ(queuesUsed, c.queuesAfter);
        EXPECT_GT(c.capacityAfter, c.capacityBefore);
    }
}

// Gives the starting point the facility cases rely on: the same player, no purchase, one queue of
// six.
TEST(UpgradeWindowsTest, WithoutAPurchaseTheEntryQueuesKeepOneQueueOfSixPlaces) {
    GameHarness game(Options::WithSaved(Player(1'000'000, 10)));
    game.Boot();
    int queuesUsed = 0;
    EXPECT_EQ(QueueCapacity(0, queuesUsed), 6u);
    EXPECT_EQ(queuesUsed, 1);
}

TEST(UpgradeWindowsTest, TheTicketOfficeOpensTheSecondTicketWindow) {
    GameHarness game(Options::WithSaved(Player(1'000'000, 10)));
    game.Boot();
    // This node covers the second window while it is active, so the purchase shows in the world as
    // the node being switched off. Row 1 is the ticket office, as in the facility cases above.
    Node* secondWindowCover = Scene::Get().Find("Parks")->Find("Park1/park1/park/pCube77");
    ASSERT_NE(secondWindowCover, nullptr);
    EXPECT_TRUE(secondWindowCover->ActiveSelf());
    Open(game, FACILITIES);
    EXPECT_TRUE(game.Press(FACILITIES, Row(1, "BtnUpgrade")));
    game.Tick();
    EXPECT_FALSE(secondWindowCover->ActiveSelf());
}

// One saved state and the look of the first ornament row that must follow from it.
struct RowCase {
    const char* name;
    Saved saved;
    // What the first ornament row shows.
    bool locked;
    // Compared just for a locked row.
    std::string unlockText;
    std::string buttonSprite;
    // Also says whether the press at the end of the test is expected to buy.
    bool tip;
    std::string costText;  // empty: the next level's cost
};

TEST(UpgradeWindowsTest, ARowShowsWhetherItsItemIsLockedAffordableTooExpensiveOrMaxed) {
    // Works on its own copy of the list and appends to it. It does not replace a value of the same
    // key, so pass keys that Player does not set.
    auto with = [](Saved saved, std::pair<std::string, StoreValue> extra) {
        saved.push_back(std::move(extra));
        return saved;
    };
    // The first two cases sit on both sides of the unlock level: grade 2 is locked at "Lv 3",
    // grade 3 is already open. The third is unlocked but has too little gold, and the last starts
    // at level 3 of 3 with plenty of gold, so the missing next level is what stops it.
    const std::vector<RowCase> cases = {
        {"locked by level", Player(1'000'000, 2), true, "Lv 3", "buy_off", false, ""},
        {"affordable", Player(1'000'000, 3), false, "", "buy", true, ""},
        {"too expensive", Player(1'000, 10), false, "", "buy_off", false, ""},
        {"maxed", with(Player(1'000'000, 10), {"Fish_LevelTree0", std::int32_t{3}}), false, "", "buy_off", false, "Max"},
    };
    for (const RowCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameHarness game(Options::WithSaved(c.saved));
        game.Boot();
        Open(game, ORNAMENTS);
        UpgradeData& tree = *OrnamentsMgr::Instance().GetOrnamentDataByName(0, "0");
        // Level and gold are noted before the press so that the end of the loop can tell a
        // purchase from a press without effect.
        const int level = tree.level();
        const double gold = CurrencyMgr::Instance().Gold();

        EXPECT_EQ(game.IsShown(ORNAMENTS, Row(0, "Unlock")), c.locked);
        EXPECT_EQ(game.IsShown(ORNAMENTS, Row(0, "BtnUpgrade")), !c.locked);
        if (c.locked) {
            EXPECT_EQ(game.TextOf(ORNAMENTS, Row(0, "Unlock/Text")), c.unlockText);
        }
        // Checked for the locked row too: its button is hidden, yet it must already carry the
        // "buy_off" sprite.
        EXPECT_EQ(SpriteOf(game, ORNAMENTS, Row(0, "BtnUpgrade")), c.buttonSprite);
        EXPECT_EQ(game.IsShown(ORNAMENTS, Row(0, "BtnUpgrade/Tip")), c.tip);
        EXPECT_EQ(game.TextOf(ORNAMENTS, Row(0, "BtnUpgrade/Text")),
                  c.costText.empty() ? ToolMgr::GetCoinString(tree.GetCost()) : c.costText);

        // Only an affordable row buys; a press on any other changes nothing.
        game.Press(ORNAMENTS, Row(0, "BtnUpgrade"));
        game.Tick();
        // An affordable row goes up by exactly one level; the maxed row, for example, must stay at
        // 3 with its gold untouched.
        EXPECT_EQ(tree.level(), c.tip ? level + 1 : level);
        if (!c.tip) {
            EXPECT_DOUBLE_EQ(CurrencyMgr::Instance().Gold(), gold);
        }
    }
}

TEST(UpgradeWindowsTest, ReachingTheUnlockLevelOpensTheRowWithoutReopeningTheWindow) {
    GameHarness game(Options::WithSaved(Player(1'000'000, 2)));
    game.Boot();
    Open(game, ORNAMENTS);
    ASSERT_TRUE(game.IsShown(ORNAMENTS, Row(0, "Unlock")));
    ASSERT_EQ(game.TextOf(ORNAMENTS, Row(1, "Unlock/Text")), "Lv 4");

    // Grade 3 reaches the first row's "Lv 3" but not the second row's "Lv 4", so the checks below
    // show that each row is judged by its own level.
    GradeMgr::Instance().SetCurGrade(3);
    game.Tick();

    EXPECT_FALSE(game.IsShown(ORNAMENTS, Row(0, "Unlock")));
    EXPECT_TRUE(game.IsShown(ORNAMENTS, Row(0, "BtnUpgrade")));
    EXPECT_EQ(SpriteOf(game, ORNAMENTS, Row(0, "BtnUpgrade")), "buy");
    EXPECT_TRUE(game.IsShown(ORNAMENTS, Row(1, "Unlock")));
}

TEST(UpgradeWindowsTest, EarningEnoughGoldWhileOpenTurnsTheButtonOnAndShowsTheTip) {
    GameHarness game(Options::WithSaved(Player(1'000, 10)));
    game.Boot();
    Open(game, FACILITIES);
    const UpgradeData& station = *FacilityMgr::Instance().GetFacilityDataByName(0, FacilityMgr::TICKET_STATION);
    ASSERT_EQ(SpriteOf(game, FACILITIES, Row(0, "BtnUpgrade")), "buy_off");
    ASSERT_FALSE(game.IsShown(FACILITIES, Row(0, "BtnUpgrade/Tip")));

    // Adding the full cost to the 1'000 already held makes the item affordable whatever its price
    // is.
    CurrencyMgr::Instance().AddGold(station.GetCost());
    game.Tick();

    EXPECT_EQ(SpriteOf(game, FACILITIES, Row(0, "BtnUpgrade")), "buy");
    EXPECT_TRUE(game.IsShown(FACILITIES, Row(0, "BtnUpgrade/Tip")));
}

TEST(UpgradeWindowsTest, AfterAWorldChangeTheNextOpeningListsThatWorldsItems) {
    // Grade 26 is enough for world 0's first rows but one short of "Lv 27" in world 1, which is
    // the 3 of world 0 plus 24. The last check therefore finds a locked row.
    Saved saved = Player(1'000'000, 26);
    saved.emplace_back("UnLockStationId1", std::int32_t{1});
    GameHarness game(Options::WithSaved(saved));
    game.Boot();
    Open(game, ORNAMENTS);
    EXPECT_EQ(game.TextOf(ORNAMENTS, Row(1, "Text")), "Star");
    // The window is closed before the world changes and gets a second to finish, so the list is
    // tested on a new opening.
    ASSERT_TRUE(game.Press(ORNAMENTS, "Bg/BtnClose"));
    game.AdvanceSeconds(1);

    MapMgr::Instance().SetCurrentMap(1);
    game.Tick();
    Open(game, ORNAMENTS);

    EXPECT_EQ(game.TextOf(ORNAMENTS, Row(1, "Text")), "Flag");
    EXPECT_EQ(SpriteOf(game, ORNAMENTS, Row(1, "Icon")), "Flag1");
    // World 1's items unlock 24 player levels later than world 0's.
    EXPECT_EQ(game.TextOf(ORNAMENTS, Row(0, "Unlock/Text")), "Lv 27");
}

TEST(UpgradeWindowsTest, ClosingEitherWindowShowsAnInterstitialOnlyOnceItsSpacingHasPassed) {
    for (const char* window : {ORNAMENTS, FACILITIES}) {
        SCOPED_TRACE(window);
        GameHarness game(Options::WithSaved(Player(1'000, 10)));
        game.Boot();
        // One full visit to the window. A failed assertion leaves this lambda alone, not the test
        // around it.
        auto openAndClose = [&] {
            Open(game, window);
            ASSERT_TRUE(game.Press(window, "Bg/BtnClose"));
            game.AdvanceSeconds(1);
            EXPECT_FALSE(WindowMgr::Instance().IsOpen(window));
        };
        openAndClose();
        EXPECT_EQ(AdManager::Instance().InterstitialsShown(), 0) << "too early in the run";

        // The first closing comes about two seconds into the run and shows nothing. After the full
        // spacing one closing shows an ad, and the visit right after it must leave the count at 1.
        game.AdvanceSeconds(AdManager::INTER_SPACING_SECONDS);
        openAndClose();
        EXPECT_EQ(AdManager::Instance().InterstitialsShown(), 1);

        openAndClose();
        EXPECT_EQ(AdManager::Instance().InterstitialsShown(), 1) << "the next one waits for the spacing again";
    }
}

TEST(UpgradeWindowsTest, NamesAndTheMaxLabelFollowTheLanguage) {
    Saved saved = Player(1'000'000, 10);
    saved.emplace_back("Fish_LevelTree0", std::int32_t{3});
    GameHarness game(Options::WithSaved(saved));
    // Set before Boot, so that whatever the game builds while starting already finds this
    // language. The saved level 3 is the highest, which makes the button show the label for a
    // maxed item.
    Device::SetSystemLanguage(SystemLanguage::ChineseSimplified);
    game.Boot();
    Open(game, ORNAMENTS);
    EXPECT_EQ(game.TextOf(ORNAMENTS, Row(0, "Text")), "树木");
    EXPECT_EQ(game.TextOf(ORNAMENTS, Row(0, "BtnUpgrade/Text")), "满级");
    EXPECT_EQ(game.TextOf(ORNAMENTS, "Bg/Title"), "装饰");
}

}  // namespace
}  // namespace sp
