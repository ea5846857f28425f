/*
 * Tests the character window in a headless game: the slots, the two ways to draw a character, the
 * level-up and the explanation at the first closing. Saved values set levels, copies, diamonds and
 * the box timer; OpenRoles then boots the game and enters through the main window's shortcut. A
 * draw books its copy in RoleMgr at the press, while the card's flight to the slot follows over
 * DRAW_SECONDS. Checks before and after that wait therefore expect different things from the
 * window.
 */
#include "economy/CurrencyMgr.h"
#include "economy/GuideId.h"
#include "economy/GuideMgr.h"
#include "economy/RoleMgr.h"
#include "platform/look/ParticleEffect.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "services/AdManager.h"
#include "support/GameHarness.h"
#include "ui/RoleWindow.h"
#include "ui/WindowMgr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sp {
namespace {

using Options = GameHarness::Options;

constexpr const char* ROLES = "RoleWindow";
constexpr const char* BOX = "Root/btnCatchDoll";
constexpr const char* DIAMOND = "Root/btnCatchDoll2";
// Box opening, card shown, card flight: the whole draw, and a little more.
constexpr double DRAW_SECONDS = 4.6;
// Time given to a window to finish opening or closing before it is checked.
constexpr double ANIM_SECONDS = 0.5;

// Without a path this is the slot itself: Slot(5) ends in "chars5", and Slot(5, "root/BtnLevelUp")
// goes on below it.
std::string Slot(int id, const std::string& path = "") {
    return "Root/Content/chars" + std::to_string(id) + (path.empty() ? "" : "/" + path);
}

// A player who has the character shortcut (seats past level 12) and every tutorial step before
// it done; `diamondGuideDone` also finishes the step that points at the diamond button.
GameHarness::SavedValues RolePlayer(bool diamondGuideDone = true) {
    GameHarness::SavedValues values{{"Seat_Data_Level0", 13}};
    // Relies on the order of the GuideId values: each step up to and including this one is marked
    // done, and the later ones stay open.
    const int last = static_cast<int>(diamondGuideDone ? GuideId::RoleCollectBtn : GuideId::MoneyBonusCollect);
    for (int id = 0; id <= last; ++id) values.emplace_back("GuideKey" + std::to_string(id), 1);
    return values;
}

// Goes through the button and not WindowMgr, because pressing it also completes the RoleBtn
// tutorial step.
void OpenRoles(GameHarness& game) {
    game.Boot();
    ASSERT_TRUE(game.Press("MainWindow", "btnRole"));
    game.AdvanceSeconds(ANIM_SECONDS);
    ASSERT_TRUE(WindowMgr::Instance().IsOpen(ROLES));
}

// Returns an empty text when the node, its image or the sprite is missing, so the comparison fails
// with a readable message and not a crash.
std::string SpriteOf(GameHarness& game, const std::string& window, const std::string& path) {
    Node* node = game.UiNode(window, path);
    auto* image = node ? node->GetComponent<Image>() : nullptr;
    return image && image->GetSprite() ? image->GetSprite()->name : "";
}

// A missing node counts as a disabled button.
bool ButtonEnabled(GameHarness& game, const std::string& path) {
    Node* node = game.UiNode(ROLES, path);
    return node && node->GetComponent<Button>()->Enabled();
}

// Adds up the unspent copies of all characters. In a save that starts with none this equals the
// number of draws, as long as no level-up has used copies.
int TotalCopies() {
    int copies = 0;
    for (int id = 0; id < RoleMgr::roleCount; ++id) copies += RoleMgr::Instance().GetRoleInfo(id)->CurExp();
    return copies;
}

TEST(RoleWindowTest, TheShortcutOpensASlotPerCharacterShowingLevelCopiesBonusAndFrame) {
    struct Case {
        int id, level, copies;
        bool locked;
        const char* lv;
        const char* progress;
        const char* bonus;
        bool upgrade;
        const char* frame;
    };
    // The bonus is 5% per level, so level 3 gives + 15%. The frame number is the level plus one
    // but stops at 5: level 3 has charIcon_4, while levels 4 and 6 both have charIcon_5. A
    // level-up needs five copies, so only character 2 offers it.
    const std::vector<Case> cases = {
        {0, 0, 0, true, "", "", "", false, ""},
        {1, 1, 4, false, "Lv1", "4/5", "+ 5%", false, "charIcon_2"},
        {2, 3, 5, false, "Lv3", "5/5", "+ 15%", true, "charIcon_4"},
        {3, 4, 0, false, "Lv4", "0/5", "+ 20%", false, "charIcon_5"},
        {7, 6, 2, false, "Lv6", "2/5", "+ 30%", false, "charIcon_5"},
    };
    // Leaves the diamond step open, which the guide request checked at the end depends on.
    auto saved = RolePlayer(false);
    for (const Case& c : cases) {
        saved.emplace_back("Doll_Level" + std::to_string(c.id), c.level);
        saved.emplace_back("Doll_Cur_Exp" + std::to_string(c.id), c.copies);
    }
    GameHarness game(Options::WithSaved(saved));
    OpenRoles(game);

    EXPECT_TRUE(GuideMgr::Instance().IsComplete(GuideId::RoleBtn));
    EXPECT_FALSE(game.IsShown(ROLES, "Root/Content/chars"));
    EXPECT_FALSE(game.IsShown(ROLES, "Root/MoveRoot"));
    for (int id = 0; id < RoleMgr::roleCount; ++id) EXPECT_TRUE(game.IsShown(ROLES, Slot(id))) << id;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(game.IsShown(ROLES, Slot(c.id, "Lock")), c.locked);
        // The expected texts of a locked character are blank fillers and are not compared.
        if (c.locked) continue;
        EXPECT_EQ(game.TextOf(ROLES, Slot(c.id, "root/level/coinText")), c.lv);
        EXPECT_EQ(game.TextOf(ROLES, Slot(c.id, "root/slider/text")), c.progress);
        EXPECT_EQ(game.TextOf(ROLES, Slot(c.id, "root/coinAdd/coinText")), c.bonus);
        // The fill is copies over five, so 4 copies give 0.8.
        EXPECT_FLOAT_EQ(game.UiNode(ROLES, Slot(c.id, "root/slider/fill"))->GetComponent<Image>()->FillAmount(),
                        c.copies / 5.0f);
        EXPECT_EQ(game.IsShown(ROLES, Slot(c.id, "root/BtnLevelUp")), c.upgrade);
        EXPECT_EQ(SpriteOf(game, ROLES, Slot(c.id, "root/charImaBG")), c.frame);
        // Sprite names count from 1 and ids from 0, so character 7 uses cap08.
        EXPECT_EQ(SpriteOf(game, ROLES, Slot(c.id, "root/charImaBG/charIma")), "cap0" + std::to_string(c.id + 1));
    }

    // The open diamond step points at the diamond button.
    bool guided = false;
    // Goes through the whole run's messages, since the request is sent while the window opens.
    for (const auto& m : game.Bus().Messages())
        if (m.type == SendType::RequestShowGuide && m.payload.Get<int>(1) == static_cast<int>(GuideId::RoleCollectBtn))
            guided = true;
    EXPECT_TRUE(guided);
}

TEST(RoleWindowTest, TheBoxDrawsForFreeOnceTheTimerRanOutAndOtherwiseAVideoTakesAnHourOff) {
    struct Case {
        const char* name;
        float timer;
        AdScript ads;
        const char* sprite;
        bool enabled;
        bool draws;
        float timerAfter;  // seconds left once the press and the draw are over
    };
    // A free draw sets the timer to 7200 s, which leaves 7195.4 after the 4.6 s of the draw. A
    // video takes off 3600 s without drawing: 5000 becomes 1400, then 1395.4. With no video only
    // the 4.6 s pass.
    const std::vector<Case> cases = {
        {"free", 0.0f, AdScript::Ready, "btnCatchDoll_noad", true, true, 7200.0f - DRAW_SECONDS},
        {"video", 5000.0f, AdScript::Ready, "btnCatchDoll", true, false, 1400.0f - DRAW_SECONDS},
        {"no video", 5000.0f, AdScript::None, "btnCatchDoll_grey", false, false, 5000.0f - DRAW_SECONDS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto saved = RolePlayer();
        saved.emplace_back("CATCH_TIME", c.timer);
        Options options = Options::WithSaved(saved);
        options.ads = c.ads;
        GameHarness game(options);
        OpenRoles(game);
        // The timer only starts to run once the game runs; the free box keeps waiting open.
        EXPECT_EQ(SpriteOf(game, ROLES, BOX), c.sprite);
        EXPECT_EQ(ButtonEnabled(game, BOX), c.enabled);
        EXPECT_EQ(game.IsShown(ROLES, "Root/btnCatchDoll/txtTime"), c.timer > 0);
        // Read after the opening, as a running timer has already lost some time by now.
        const float before = RoleMgr::Instance().OpenBoxTime();

        // The result is ignored because the grey button is expected to refuse the press.
        game.Press(ROLES, BOX);
        // MoveRoot carries the drawn card, so it appears right at the press for a free draw and
        // stays hidden when a video only shortens the wait.
        EXPECT_EQ(game.IsShown(ROLES, "Root/MoveRoot"), c.draws);
        game.AdvanceSeconds(DRAW_SECONDS);

        EXPECT_EQ(TotalCopies(), c.draws ? 1 : 0);
        // A running timer is compared by its change, which makes the time lost before the press
        // irrelevant: for the video case the value is before + 1395.4 - 5000. The free box starts
        // a fresh timer, so its value is compared directly.
        EXPECT_NEAR(RoleMgr::Instance().OpenBoxTime(), c.timer > 0 ? before + c.timerAfter - c.timer : c.timerAfter, 0.1);
        // Only the video case completes an ad; a free draw must not show one even though one is
        // ready.
        EXPECT_EQ(AdManager::Instance().RewardedCompleted(), c.ads == AdScript::Ready && !c.draws ? 1 : 0);
        EXPECT_FALSE(game.IsShown(ROLES, "Root/MoveRoot"));
        if (c.draws) {
            // After the free draw the box is back to its waiting look, with the video sprite and
            // the time left.
            EXPECT_EQ(SpriteOf(game, ROLES, BOX), "btnCatchDoll");
            EXPECT_TRUE(game.IsShown(ROLES, "Root/btnCatchDoll/txtTime"));
        }
    }
}

TEST(RoleWindowTest, DiamondsDrawACharacterWhenThePlayerHasThemAndNothingOtherwise) {
    struct Case {
        const char* diamonds;
        bool draws;
        double diamondsAfter;
    };
    // A draw costs 30. Exactly 30 is enough and leaves 0, while 29 is refused and stays 29.
    for (const Case& c : std::vector<Case>{{"100", true, 70}, {"30", true, 0}, {"29", false, 29}}) {
        SCOPED_TRACE(c.diamonds);
        auto saved = RolePlayer();
        saved.emplace_back("DiamondKey", std::string(c.diamonds));
        GameHarness game(Options::WithSaved(saved));
        OpenRoles(game);
        EXPECT_EQ(game.TextOf(ROLES, "Root/btnCatchDoll2/TxtCost"), "30");
        EXPECT_EQ(SpriteOf(game, ROLES, DIAMOND), c.draws ? "btnDiamond" : "btnDiamondoff");
        EXPECT_EQ(ButtonEnabled(game, DIAMOND), c.draws);

        game.Press(ROLES, DIAMOND);
        if (!c.draws) {
            // Even a direct call (the button is off) takes nothing and plays nothing.
            RoleWindow::Instance()->OnGetNewRoleByDiamond();
            EXPECT_TRUE(game.Logs().Contains(LogLevel::Warning, "diamond is not enough"));
        }
        // Checked straight after the press: the diamonds and the copy are settled before the
        // animation has run.
        EXPECT_DOUBLE_EQ(CurrencyMgr::Instance().Diamond(), c.diamondsAfter);
        EXPECT_EQ(TotalCopies(), c.draws ? 1 : 0);
        EXPECT_EQ(game.IsShown(ROLES, "Root/MoveRoot"), c.draws);
        // Everything below follows the animation, which a refused draw does not have.
        if (!c.draws) continue;

        // While the box opens the window cannot be closed and no second draw starts.
        const int id = RoleWindow::Instance()->GetRoleInfoId();
        // The drawn id is not fixed here, only bounded, so the checks below use whatever id came
        // up.
        EXPECT_LE(id, 4);
        EXPECT_EQ(RoleMgr::Instance().GetRoleInfo(id)->CurExp(), 1);
        EXPECT_FALSE(ButtonEnabled(game, DIAMOND));
        EXPECT_FALSE(game.IsShown(ROLES, "Root/Bg/BtnClose"));
        EXPECT_EQ(SpriteOf(game, ROLES, "Root/MoveRoot/imgChar/imgIcon"), "cap0" + std::to_string(id + 1));
        // The copy is already booked, but the slot keeps its lock until the card arrives.
        EXPECT_TRUE(game.IsShown(ROLES, Slot(id, "Lock")));
        game.AdvanceSeconds(2.0);
        EXPECT_TRUE(game.UiNode(ROLES, "Root/ChestOpen")->GetComponent<ParticleEffect>()->IsPlaying());
        // Runs the rest of the draw, 2.6 s, so both waits together make up DRAW_SECONDS.
        game.AdvanceSeconds(DRAW_SECONDS - 2.0);

        // The card has landed in its slot, which now shows the character.
        EXPECT_FALSE(game.IsShown(ROLES, "Root/MoveRoot"));
        EXPECT_TRUE(game.IsShown(ROLES, "Root/Bg/BtnClose"));
        EXPECT_FALSE(game.IsShown(ROLES, Slot(id, "Lock")));
        EXPECT_EQ(game.TextOf(ROLES, Slot(id, "root/level/coinText")), "Lv1");
        EXPECT_EQ(game.TextOf(ROLES, Slot(id, "root/slider/text")), "1/5");
        EXPECT_TRUE(game.UiNode(ROLES, Slot(id, "NewChar"))->GetComponent<ParticleEffect>()->IsPlaying());
        // The card's node keeps its last position while hidden, so it can still be compared with
        // the slot it flew to.
        const Vec2 card = game.UiNode(ROLES, "Root/MoveRoot/imgChar")->GetComponent<RectTransform>()->CanvasPosition();
        const Vec2 slot = game.UiNode(ROLES, Slot(id, "root/charImaBG"))->GetComponent<RectTransform>()->CanvasPosition();
        EXPECT_NEAR(card.x, slot.x, 1.0f);
        EXPECT_NEAR(card.y, slot.y, 1.0f);
        // Enabled again exactly when another draw is affordable.
        EXPECT_EQ(ButtonEnabled(game, DIAMOND), c.diamondsAfter >= 30);
    }
}

TEST(RoleWindowTest, TheFifthCopyOffersTheLevelUpWhichRaisesTheLevelAndTheSlot) {
    auto saved = RolePlayer();
    saved.emplace_back("Doll_Level5", 1);
    // One copy short of the five that a level-up takes, so a single reward is enough to offer it.
    saved.emplace_back("Doll_Cur_Exp5", 4);
    GameHarness game(Options::WithSaved(saved));
    OpenRoles(game);
    EXPECT_FALSE(game.IsShown(ROLES, Slot(5, "root/BtnLevelUp")));

    // The second-day reward gives character 5.
    RoleWindow::Instance()->RewardRole();
    // The reward plays the same draw as the box, and the slot's texts are read once it is over.
    game.AdvanceSeconds(DRAW_SECONDS);
    EXPECT_EQ(game.TextOf(ROLES, Slot(5, "root/slider/text")), "5/5");
    ASSERT_TRUE(game.IsShown(ROLES, Slot(5, "root/BtnLevelUp")));

    EXPECT_TRUE(game.Press(ROLES, Slot(5, "root/BtnLevelUp")));
    const RoleInfo& role = *RoleMgr::Instance().GetRoleInfo(5);
    // The level-up spends all five copies: level 1 with 5 copies becomes level 2 with 0.
    EXPECT_EQ(role.Level(), 2);
    EXPECT_EQ(role.CurExp(), 0);
    // The new level is in the store right after the press, with no further frame needed.
    EXPECT_EQ(game.Store().Get("Doll_Level5"), StoreValue(2));
    EXPECT_EQ(game.TextOf(ROLES, Slot(5, "root/level/coinText")), "Lv2");
    EXPECT_EQ(game.TextOf(ROLES, Slot(5, "root/slider/text")), "0/5");
    // The slot is redrawn in the same press: level 2 gives 2 * 5% and frame number 2 + 1.
    EXPECT_EQ(game.TextOf(ROLES, Slot(5, "root/coinAdd/coinText")), "+ 10%");
    EXPECT_EQ(SpriteOf(game, ROLES, Slot(5, "root/charImaBG")), "charIcon_3");
    EXPECT_FALSE(game.IsShown(ROLES, Slot(5, "root/BtnLevelUp")));
}

TEST(RoleWindowTest, OnlyTheFirstClosingExplainsTheBonusWithTheLastCharacterDrawnAlsoAfterARestart) {
    auto saved = RolePlayer();
    saved.emplace_back("DiamondKey", std::string("100"));
    GameHarness game(Options::WithSaved(saved));
    OpenRoles(game);
    ASSERT_TRUE(game.Press(ROLES, DIAMOND));
    game.AdvanceSeconds(DRAW_SECONDS);
    // Kept now because the window is about to close and the explanation has to show this same
    // character.
    const int drawn = RoleWindow::Instance()->GetRoleInfoId();

    ASSERT_TRUE(game.Press(ROLES, "Root/Bg/BtnClose"));
    game.AdvanceSeconds(ANIM_SECONDS);
    EXPECT_FALSE(WindowMgr::Instance().IsOpen(ROLES));
    ASSERT_TRUE(WindowMgr::Instance().IsOpen("RoleAttributeWindow"));
    EXPECT_EQ(SpriteOf(game, "RoleAttributeWindow", "Item"), "cap0" + std::to_string(drawn + 1));
    // The marker is saved as soon as the explanation shows, before btnYes is pressed.
    EXPECT_EQ(game.Store().Get("roleAttribute"), StoreValue(1));
    ASSERT_TRUE(game.Press("RoleAttributeWindow", "button/btnYes"));
    game.AdvanceSeconds(ANIM_SECONDS);
    EXPECT_FALSE(WindowMgr::Instance().IsOpen("RoleAttributeWindow"));

    // A second round in the same run: closing again must not bring the explanation back.
    ASSERT_TRUE(game.Press("MainWindow", "btnRole"));
    game.AdvanceSeconds(ANIM_SECONDS);
    ASSERT_TRUE(game.Press(ROLES, "Root/Bg/BtnClose"));
    game.AdvanceSeconds(ANIM_SECONDS);
    EXPECT_FALSE(WindowMgr::Instance().IsOpen("RoleAttributeWindow"));

    // The third round starts from the stored values, so it shows that the marker survives in the
    // save and not only in memory.
    game.Restart();
    ASSERT_TRUE(game.Press("MainWindow", "btnRole"));
    game.AdvanceSeconds(ANIM_SECONDS);
    ASSERT_TRUE(game.Press(ROLES, "Root/Bg/BtnClose"));
    game.AdvanceSeconds(ANIM_SECONDS);
    EXPECT_FALSE(WindowMgr::Instance().IsOpen(ROLES));
    EXPECT_FALSE(WindowMgr::Instance().IsOpen("RoleAttributeWindow"));
}

}  // namespace
}  // namespace sp
