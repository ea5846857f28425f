// The event log of real runs of the program.
#include "support/ProgramRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <string>
#include <vector>

namespace {

// Runs the program with its save and its event log inside the test's own folder, then reads the
// log back once the run has ended.
class ProgramAnalyticsTest : public sp::ProgramRunTest {
protected:
    ProgramAnalyticsTest() : sp::ProgramRunTest("program-analytics") {}
    std::string SavePath() const { return (dir / "save.db").string(); }
    std::string EventsPath() const { return (dir / "F.jsonl").string(); }
    // Expects one JSON object per line; a line that does not parse throws and fails the test. A
    // log that does not exist gives an empty list, so a count of 0 does not prove that the file
    // was written.
    std::vector<nlohmann::json> Events() const {
        std::vector<nlohmann::json> lines;
        std::ifstream in(EventsPath());
        for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
        return lines;
    }
    // Reads the file again on each call and keeps the order of the log.
    std::vector<nlohmann::json> Named(const std::string& name) const {
        std::vector<nlohmann::json> found;
        for (const auto& line : Events())
            if (line["name"] == name) found.push_back(line);
        return found;
    }
};

TEST_F(ProgramAnalyticsTest, AFreshSaveWritesLevelOneAndTheStatisticsReports) {
    const auto run = Run("--headless --seconds 30 --events '" + EventsPath() + "' --save '" + SavePath() + "'");
    ASSERT_EQ(run.status, 0) << run.err;
    const auto levels = Named("level_achieved");
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(levels[0]["params"]["level"], 1);
    EXPECT_EQ(Named("stats_start").size(), 1u);
    EXPECT_EQ(Named("stats_end").size(), 1u);
    const auto report = nlohmann::json::parse(run.out);
    EXPECT_EQ(report["events"]["file"], EventsPath());
    // Nothing held and at least one sent means that no event was still waiting when the run ended.
    EXPECT_EQ(report["events"]["held"], 0);
    EXPECT_GE(report["events"]["sent"], 1);
    // Without --events a headless run keeps its events in memory and leaves the state folder alone.
    EXPECT_FALSE(std::filesystem::exists(dir / "state" / "splashpark" / "events.jsonl"));
}

TEST_F(ProgramAnalyticsTest, AScriptedPurchaseNamesTheItemBought) {
    // A fresh save starts with 0 gold, so the money for the purchase is put into the save before
    // the game runs.
    ASSERT_EQ(Run("save set Gold 100000 --save '" + SavePath() + "'").status, 0);
    const auto run = Run("--headless --seconds 5 --events '" + EventsPath() + "' --save '" + SavePath() +
                         "' --press MainWindow:BtnCustomers@2");
    ASSERT_EQ(run.status, 0) << run.err;
    const auto bought = Named("waterslide_upgrade");
    ASSERT_EQ(bought.size(), 1u);
    EXPECT_EQ(bought[0]["params"]["placement"], "world_0_frequency_1");
}

TEST_F(ProgramAnalyticsTest, NoAnalyticsWritesNothing) {
    // The log file is still named here, so its absence afterwards shows that --no-analytics wins
    // over --events.
    const auto run =
        Run("--headless --seconds 30 --no-analytics --events '" + EventsPath() + "' --save '" + SavePath() + "'");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_FALSE(std::filesystem::exists(EventsPath()));
    EXPECT_EQ(nlohmann::json::parse(run.out)["events"]["enabled"], false);
}

}  // namespace
