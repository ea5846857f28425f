#include "economy/GuideId.h"
#include "economy/GuideMgr.h"
#include "economy/RewardMgr.h"
#include "economy/RewardType.h"
#include "platform/scene/Node.h"
#include "platform/ui/Image.h"
#include "services/AdManager.h"
#include "support/GameHarness.h"
#include "ui/BonusTipWindow.h"
#include "ui/WindowMgr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sp {
namespace {

using Options = GameHarness::Options;

constexpr const char* BONUS = "BonusTipWindow";

GameHarness::SavedValues TutorialDoneUpTo(int lastStep) {
    GameHarness::SavedValues values;
    for (int id = 0; id <= lastStep; ++id) values.emplace_back("GuideKey" + std::to_string(id), 1);
    return values;
}

std::vector<RewardType> BoostsGranted(GameHarness& game) {
    std::vector<RewardType> boosts;
    for (const auto& m : game.Bus().Messages())
        if (m.type == SendType::RewardUp) boosts.push_back(m.payload.Get<RewardType>(0));
    return boosts;
}

std::string SpriteOf(GameHarness& game, const std::string& path) {
    Node* node = game.UiNode(BONUS, path);
    const Image* image = node ? node->GetComponent<Image>() : nullptr;
    return image && image->GetSprite() ? image->GetSprite()->name : "";
}

TEST(BonusTipWindowTest, EachBoostIsExplainedAndGrantedAfterItsVideo) {
    struct Case {
        BonusType type;
        const char* title;
        const char* content;
        const char* picture;
        AdType video;
        RewardType boost;
    };
    const Case cases[] = {
        {BonusType::Money, "Double Money", "Double Money for 60 seconds", "Tips_money", AdType::Money, RewardType::Earn},
        {BonusType::Speed, "Double Speed", "Double speed for 60 seconds", "Tips_speed", AdType::Speed, RewardType::Speed},
        {BonusType::Exp, "Double Experience", "Double Experience for 60 seconds", "Tips_exp", AdType::Exp, RewardType::Exp},
    };
    for (const Case& c : cases) {
        GameHarness game(Options::WithSaved(TutorialDoneUpTo(static_cast<int>(GuideId::MoneyBonusCollect))));
        game.Boot();
        BonusTipWindow::Instance()->SetData(c.type);
        game.AdvanceSeconds(0.5);
        EXPECT_EQ(game.TextOf(BONUS, "txtTop"), c.title);
        EXPECT_EQ(game.TextOf(BONUS, "txtContent"), c.content);
        EXPECT_EQ(SpriteOf(game, "Item"), c.picture);
        EXPECT_EQ(SpriteOf(game, "btnYes"), "btn_collect");
        EXPECT_FALSE(game.IsShown(BONUS, "Coin"));
        EXPECT_FALSE(game.IsShown(BONUS, "btnYes/txtFree"));
        game.Bus().Clear();

        EXPECT_TRUE(game.Press(BONUS, "btnYes"));
        game.AdvanceSeconds(0.5);
        EXPECT_FALSE(WindowMgr::Instance().IsOpen(BONUS)) << c.title;
        EXPECT_EQ(AdManager::Instance().LastAdType(), c.video) << c.title;
        EXPECT_EQ(AdManager::Instance().RewardedCompleted(), 1) << c.title;
        EXPECT_EQ(BoostsGranted(game), std::vector<RewardType>{c.boost}) << c.title;
    }
}

TEST(BonusTipWindowTest, TheFirstDoubleMoneyDuringTheTutorialIsFreeAndLaterOnesNeedAVideo) {
    GameHarness game(Options::WithSaved(TutorialDoneUpTo(static_cast<int>(GuideId::MoneyBonus))));
    game.Boot();
    BonusTipWindow::Instance()->SetData(BonusType::Money);
    game.AdvanceSeconds(0.5);
    EXPECT_TRUE(game.IsShown(BONUS, "btnYes/txtFree"));
    EXPECT_EQ(SpriteOf(game, "btnYes"), "btn_collect_noad");
    game.Bus().Clear();
    EXPECT_TRUE(game.Press(BONUS, "btnYes"));
    game.AdvanceSeconds(0.5);
    EXPECT_EQ(BoostsGranted(game), std::vector<RewardType>{RewardType::Earn});
    EXPECT_EQ(AdManager::Instance().RewardedShown(), 0);
    EXPECT_TRUE(GuideMgr::Instance().IsComplete(GuideId::MoneyBonusCollect));

    // A video closed before its end grants nothing, and the window is closed all the same.
    game.Ads().SetScript(AdScript::NoReward);
    BonusTipWindow::Instance()->SetData(BonusType::Money);
    game.AdvanceSeconds(0.5);
    EXPECT_FALSE(game.IsShown(BONUS, "btnYes/txtFree"));
    game.Bus().Clear();
    EXPECT_TRUE(game.Press(BONUS, "btnYes"));
    game.AdvanceSeconds(0.5);
    EXPECT_TRUE(BoostsGranted(game).empty());
    EXPECT_FALSE(WindowMgr::Instance().IsOpen(BONUS));
}

TEST(BonusTipWindowTest, TheCloseButtonGrantsNothing) {
    GameHarness game(Options::WithSaved(TutorialDoneUpTo(static_cast<int>(GuideId::MoneyBonusCollect))));
    game.Boot();
    BonusTipWindow::Instance()->SetData(BonusType::Speed);
    game.AdvanceSeconds(0.5);
    game.Bus().Clear();
    EXPECT_TRUE(game.Press(BONUS, "close"));
    game.AdvanceSeconds(0.5);
    EXPECT_FALSE(WindowMgr::Instance().IsOpen(BONUS));
    EXPECT_TRUE(BoostsGranted(game).empty());
    EXPECT_EQ(AdManager::Instance().RewardedShown(), 0);
}

}  // namespace
}  // namespace sp
