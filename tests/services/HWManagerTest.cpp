/*
 * Checks what the analytics side sends for levels, park upgrades and the life of the session. The
 * tests boot a game, act through the managers or the harness, and read the event journal. Three
 * ticks after Boot give the events of the start time to arrive before they are counted.
 */
#include "services/HWManager.h"

#include "core/SocialSdkMgr.h"
#include "economy/DataMgr.h"
#include "economy/GradeMgr.h"
#include "support/EventNames.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

namespace sp {
namespace {

TEST(HWManagerTest, AFreshStartSendsLevelOneOnceTheLogIsReadyAndEachLevelAfter) {
    GameHarness game;
    game.Boot();
    game.Tick(3);
    const auto& entries = game.Events().Entries();
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries.front().name, "stats_start");
    EXPECT_EQ(entries.front().params.at("channel"), EventValue{std::string("App Store")});
    auto levels = test::EntriesNamed(game.Events(), "level_achieved");
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(levels[0].params.at("level"), EventValue{std::int64_t{1}});
    EXPECT_EQ(SocialSdkMgr::Instance().HeldCount(), 0);

    GradeMgr::Instance().SetCurGrade(2);
    GradeMgr::Instance().SetCurGrade(3);
    // EntriesNamed returns a copy, so it must be asked again after the level changes. The three
    // entries are the one from the start plus one for each SetCurGrade call.
    levels = test::EntriesNamed(game.Events(), "level_achieved");
    ASSERT_EQ(levels.size(), 3u);
    EXPECT_EQ(levels[2].params.at("level"), EventValue{std::int64_t{3}});
}

TEST(HWManagerTest, AReturningPlayerSendsNoLevelAtStart) {
    GameHarness game(GameHarness::Options::WithSaved({{"Grade", 4}}));
    game.Boot();
    game.Tick(3);
    EXPECT_TRUE(test::EntriesNamed(game.Events(), "level_achieved").empty());
}

TEST(HWManagerTest, EachParkDataPurchaseNamesItsItemAndNewLevel) {
    using Pick = BaseData* (*)(const Datas&);
    // Lambdas that capture nothing convert to plain function pointers. The table can thus say
    // which data object to upgrade before the game that owns it exists.
    const std::vector<std::pair<Pick, std::string>> cases = {
        {[](const Datas& d) -> BaseData* { return d.ticketData; }, "world_0_ticket_1"},
        {[](const Datas& d) -> BaseData* { return d.liftData; }, "world_0_speed_1"},
        {[](const Datas& d) -> BaseData* { return d.customersData; }, "world_0_frequency_1"}};
    for (const auto& [pick, placement] : cases) {
        // The saved gold pays for the upgrade; with too little, no purchase event could be
        // expected.
        GameHarness game(GameHarness::Options::WithSaved({{"Gold", std::string("100000")}}));
        game.Boot();
        game.Tick(3);
        pick(DataMgr::Instance().GetCurrentDatas())->TryUpgrade();
        const auto sent = test::EntriesNamed(game.Events(), "waterslide_upgrade");
        ASSERT_EQ(sent.size(), 1u) << placement;
        EXPECT_EQ(sent[0].params.at("placement"), EventValue{placement});
    }
}

TEST(HWManagerTest, TheStatisticsLearnPausesResumptionsAndTheEnd) {
    GameHarness game;
    game.Boot();
    game.Pause(true);
    game.Pause(false);
    // Shut down by hand while the harness is still alive, so that stats_end can be read from its
    // journal.
    game.Host().Shutdown();
    const auto names = [&game] {
        std::vector<std::string> out;
        for (const auto& entry : game.Events().Entries())
            if (entry.name.rfind("stats_", 0) == 0) out.push_back(entry.name);
        return out;
    }();
    EXPECT_EQ(names, (std::vector<std::string>{"stats_start", "stats_pause", "stats_resume", "stats_end"}));
}

}  // namespace
}  // namespace sp
