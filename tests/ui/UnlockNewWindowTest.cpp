#include "economy/DataMgr.h"
#include "economy/LiftData.h"
#include "economy/CustomersData.h"
#include "park/EffectMgr.h"
#include "park/LiftMgr.h"
#include "platform/look/ParticleEffect.h"
#include "platform/ui/Image.h"
#include "support/GameHarness.h"
#include "ui/UnlockNewWindow.h"
#include "ui/WindowMgr.h"

#include <gtest/gtest.h>

#include <string>

namespace sp {
namespace {

using Options = GameHarness::Options;

constexpr const char* NOTICE = "UnlockNewWindow";

// A player past the tutorial with the gold for any upgrade of the first world.
GameHarness::SavedValues Player(const std::string& levelKey, int level) {
    GameHarness::SavedValues values;
    for (int id = 0; id <= 16; ++id) values.emplace_back("GuideKey" + std::to_string(id), 1);
    values.emplace_back("Gold", std::string("1000000000000"));
    values.emplace_back(levelKey + "0", level);
    return values;
}

TEST(UnlockNewWindowTest, AnUpgradeThatAddsASlideOrWidensTheLiftChairsIsAnnounced) {
    struct Case {
        const char* levelKey;
        int level;
        const char* button;
        const char* text;
        const char* picture;
    } cases[] = {
        // Seven chairs share 2 + big level seats: 7 seats are one per chair, 8 give a chair two.
        {LiftData::SPEED_LEVEL, 23, "BtnLiftSpeed", "Unlock new double lift!", "lift"},
        // 15 seats give a chair three.
        {LiftData::SPEED_LEVEL, 51, "BtnLiftSpeed", "Unlock new three lift!", "lift"},
        // Level 4 is the seats item's first big level: a new slide model.
        {CustomersData::SEAT_LEVEL, 3, "BtnCustomers", "Unlock new slide!", "slide"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        GameHarness game(Options::WithSaved(Player(c.levelKey, c.level)));
        game.Boot();
        ASSERT_FALSE(WindowMgr::Instance().IsOpen(NOTICE));

        ASSERT_TRUE(game.Press("MainWindow", c.button));
        game.AdvanceSeconds(0.5);

        ASSERT_TRUE(WindowMgr::Instance().IsOpen(NOTICE));
        EXPECT_EQ(game.TextOf(NOTICE, "txtTitle"), c.text);
        EXPECT_EQ(game.UiNode(NOTICE, "Item")->GetComponent<Image>()->GetSprite()->name, c.picture);

        // Closing it sets off the park's unlock celebration.
        const auto plays = EffectMgr::Instance().newUnlock->PlayCount();
        ASSERT_TRUE(game.Press(NOTICE, "button/btnYes"));
        game.AdvanceSeconds(0.5);
        EXPECT_FALSE(WindowMgr::Instance().IsOpen(NOTICE));
        EXPECT_EQ(game.Bus().Count(SendType::CloseUnlockNewWindow), 1);
        EXPECT_EQ(EffectMgr::Instance().newUnlock->PlayCount(), plays + 1);
    }
}

TEST(UnlockNewWindowTest, AnUpgradeWithinTheSameChairsAndSlideAnnouncesNothing) {
    struct Case {
        const char* levelKey;
        int level;
        const char* button;
    } cases[] = {{LiftData::SPEED_LEVEL, 24, "BtnLiftSpeed"}, {CustomersData::SEAT_LEVEL, 5, "BtnCustomers"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        GameHarness game(Options::WithSaved(Player(c.levelKey, c.level)));
        game.Boot();
        ASSERT_TRUE(game.Press("MainWindow", c.button));
        game.AdvanceSeconds(0.5);
        EXPECT_FALSE(WindowMgr::Instance().IsOpen(NOTICE));
    }
}

}  // namespace
}  // namespace sp
