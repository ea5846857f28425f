/*
 * Boots a whole game on a chosen save and checks the JSON that BuildHeadlessReport makes of it.
 * The report is not handed the harness, so Boot has to come first and the harness has to stay
 * alive while the report is built. Keys of values that belong to one world end in its id, which
 * lets the tests see that each value lands in the right entry of the worlds array.
 */
#include "app/HeadlessReport.h"

#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace sp {
namespace {

TEST(HeadlessReportTest, FreshSaveReportsTheStartingEconomy) {
    GameHarness game;
    game.Boot();
    const nlohmann::json report = BuildHeadlessReport({});
    EXPECT_EQ(report.at("gold").get<double>(), 0.0);
    EXPECT_EQ(report.at("diamond").get<double>(), 30.0);
    EXPECT_EQ(report.at("level").get<int>(), 1);
    EXPECT_EQ(report.at("exp").get<double>(), 0.0);
    EXPECT_EQ(report.at("current_world").get<int>(), 0);
    const nlohmann::json& worlds = report.at("worlds");
    // Stops the test here if the count is off, since at() in the loop below would throw on a
    // missing world.
    ASSERT_EQ(worlds.size(), 7u);
    const char* names[] = {"USA", "UK", "Moscow", "Germany", "Canada", "France", "Australian"};
    for (int id = 0; id < 7; ++id) {
        const nlohmann::json& world = worlds.at(id);
        EXPECT_EQ(world.at("id").get<int>(), id);
        EXPECT_EQ(world.at("name").get<std::string>(), names[id]);
        EXPECT_EQ(world.at("state").get<std::string>(), id == 0 ? "InUse" : "Lock");
        EXPECT_EQ(world.at("cache").get<double>(), 0.0);
        EXPECT_EQ(world.at("ticket_level").get<int>(), 0);
        EXPECT_EQ(world.at("lift_level").get<int>(), 0);
        EXPECT_EQ(world.at("seats_level").get<int>(), 0);
    }
}

TEST(HeadlessReportTest, StoredValuesShowUpClampedWhereTheyMust) {
    GameHarness::Options options;
    // The ticket level of 100 is cut to 80, while the lift level of 7 is in range and stays. Gold
    // and cache are stored as text; 1.5e40 is too large for a float or a 64-bit integer, so it
    // shows that gold is carried as a double.
    options.savedValues = {{"Price_Level0", std::int32_t{100}}, {"Speed_Level2", std::int32_t{7}},
                           {"Gold", std::string("1.5e40")}, {"goldCacheKey3", std::string("12.5")},
                           {"Grade", std::int32_t{30}}};
    GameHarness game(options);
    game.Boot();
    const nlohmann::json report = BuildHeadlessReport({});
    EXPECT_EQ(report.at("gold").get<double>(), 1.5e40);
    EXPECT_EQ(report.at("level").get<int>(), 30);
    const nlohmann::json& worlds = report.at("worlds");
    EXPECT_EQ(worlds.at(0).at("ticket_level").get<int>(), 80);
    EXPECT_EQ(worlds.at(2).at("lift_level").get<int>(), 7);
    EXPECT_EQ(worlds.at(3).at("cache").get<double>(), 12.5);
    // Nothing is stored for world 1 itself, so its step from Lock to CanUnlock comes from the
    // other values in this save.
    EXPECT_EQ(worlds.at(1).at("state").get<std::string>(), "CanUnlock");
}

TEST(HeadlessReportTest, EachWorldReportsItsOrnamentAndFacilityLevels) {
    // World 3 names its slide-speed ornament "Star"; a stored level above the maximum is clamped.
    GameHarness game(GameHarness::Options::WithSaved({{"Fish_LevelTree0", std::int32_t{2}},
                                                      {"Fish_LevelStar3", std::int32_t{9}},
                                                      {"Fish_LevelTicket Office0", std::int32_t{1}},
                                                      {"Fish_LevelQueue5", std::int32_t{4}}}));
    game.Boot();
    const nlohmann::json worlds = BuildHeadlessReport({}).at("worlds");
    // Comparing the whole object also catches an extra or missing name; ornaments without a stored
    // level read 0.
    EXPECT_EQ(worlds.at(0).at("ornaments"),
              (nlohmann::json{{"Tree", 2}, {"Star", 0}, {"Balloon", 0}, {"Pool Decoration", 0}}));
    // The stored key spells "Ticket Office" with a space, the report without one.
    EXPECT_EQ(worlds.at(0).at("facilities"), (nlohmann::json{{"TicketStation", 0}, {"TicketOffice", 1}, {"Queue", 0}}));
    // The stored 9 is cut to 3.
    EXPECT_EQ(worlds.at(3).at("ornaments").at("Star").get<int>(), 3);
    EXPECT_EQ(worlds.at(5).at("facilities").at("Queue").get<int>(), 4);
    EXPECT_EQ(worlds.at(6).at("ornaments").size(), 4u);
}

}  // namespace
}  // namespace sp
