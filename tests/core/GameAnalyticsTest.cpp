/*
 * Checks which analytics events the game sends and which parameters they carry, by reading back
 * the entries recorded through the harness. The tests that send events call MakeReady first, so
 * that each event can be looked up right after the call that logged it. The level-range test needs
 * no harness, since it calls a static function.
 */
#include "core/GameAnalytics.h"

#include "core/SocialSdkMgr.h"
#include "support/EventNames.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

namespace sp {
namespace {

TEST(GameAnalyticsTest, LevelRangeBucketsByFivesUpToTwentyThenByTens) {
    // Both edges of a bucket are listed so that an off-by-one shows: 20 still falls in the
    // five-wide 16-20, while 21 opens the ten-wide 21-30.
    const std::vector<std::pair<int, std::string>> cases = {
        {1, "1-5"}, {5, "1-5"}, {6, "6-10"}, {20, "16-20"}, {21, "21-30"}, {30, "21-30"}, {31, "31-40"}};
    for (const auto& [level, range] : cases) EXPECT_EQ(GameAnalytics::LevelRange(level), range) << level;
}

// A ready log, so every event goes out at once.
void MakeReady(GameHarness& game) {
    SocialSdkMgr::Instance().Init();
    game.Events().DeliverEvents();
}

TEST(GameAnalyticsTest, UpgradePurchasesNameTheItemAndItsNewLevel) {
    GameHarness game;
    MakeReady(game);
    struct Case {
        std::string eventName, des;
        int world, level;
        std::optional<std::string> placement;
    };
    // "Lift" is reported as speed and "Slide Number" as frequency. An unknown item still sends its
    // event, with an empty placement, while a "top" purchase sends none, which nullopt stands for.
    const std::vector<Case> cases = {
        {"bottom", "Ticket", 0, 3, "world_0_ticket_3"},
        {"bottom", "Lift", 2, 10, "world_2_speed_10"},
        {"bottom", "Slide Number", 6, 1, "world_6_frequency_1"},
        {"bottom", "Something", 1, 1, ""},
        {"top", "Ticket", 0, 1, std::nullopt},
    };
    for (const Case& c : cases) {
        // Entries pile up over the cases, so each case compares with the count taken just before
        // its own call.
        const auto before = test::EntriesNamed(game.Events(), "waterslide_upgrade").size();
        GameAnalytics::Instance().Log_Upgrade_Purchased(c.eventName, c.des, c.world, c.level);
        const auto sent = test::EntriesNamed(game.Events(), "waterslide_upgrade");
        if (!c.placement) {
            EXPECT_EQ(sent.size(), before) << c.eventName;
            continue;
        }
        ASSERT_EQ(sent.size(), before + 1) << c.des;
        EXPECT_EQ(sent.back().params.at("placement"), EventValue{*c.placement});
    }
}

TEST(GameAnalyticsTest, AdEventsCarryThePlacementNameAndWorldEventsTheLevelRange) {
    GameHarness game;
    MakeReady(game);
    GameAnalytics& analytics = GameAnalytics::Instance();
    analytics.LogAdAppear(AdType::Offline);
    analytics.LogAdClick(AdType::Boost_15);
    analytics.Log_World_Unlock(3, 22);
    analytics.Log_World_Completed(0, 12);
    analytics.Log_Ad("rewarded_shown_bonus_offline");
    analytics.Log_Event("day_1_login");
    EXPECT_EQ(test::AppEventNames(game.Events()),
              (std::vector<std::string>{"AdAppear", "AdClick", "world_3_unlock", "world_0_completed"}));
    EXPECT_EQ(test::EntriesNamed(game.Events(), "AdClick")[0].params.at("type"), EventValue{std::string("Boost_15")});
    EXPECT_EQ(test::EntriesNamed(game.Events(), "world_3_unlock")[0].params.at("level_range"),
              EventValue{std::string("21-30")});
}

}  // namespace
}  // namespace sp
