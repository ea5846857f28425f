// The balance simulator as a designer runs it: the real program, its files and its errors.
#include "support/ProgramRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

namespace {

// Each test starts the program with its own arguments and reads back the files it wrote under dir.
class SimulateCommandTest : public sp::ProgramRunTest {
protected:
    SimulateCommandTest() : ProgramRunTest("simulate") {}

    // For runs that must succeed: it checks for status 0, then returns the parsed summary. Runs
    // that should fail, or that write no summary at the top of their folder, call Run directly.
    nlohmann::json Simulate(const std::string& arguments, const std::string& out) {
        // The quotes keep a path with spaces together as one argument.
        const sp::ProgramOutcome run = Run("simulate " + arguments + " --out '" + (dir / out).string() + "'");
        EXPECT_EQ(run.status, 0) << run.err;
        return nlohmann::json::parse(sp::ReadWholeFile(dir / out / "summary.json"));
    }
    // Hours to a level; a level never reached is later than any run.
    static double HoursToLevel(const nlohmann::json& summary, int level) {
        const auto& hours = summary.at("hours_to_level");
        // JSON object keys are text, so level 2 is looked up as "2".
        const std::string key = std::to_string(level);
        // The huge value lets a run that never got there still be compared: it loses to any run
        // that did.
        return hours.contains(key) ? hours.at(key).get<double>() : 1e9;
    }
};

TEST_F(SimulateCommandTest, SameSeedWritesTheSameFilesAndAllFour) {
    Simulate("--hours 0.05 --strategy greedy --seed 7", "a");
    Simulate("--hours 0.05 --strategy greedy --seed 7", "b");
    // Only the summary and the timeline are compared byte for byte; the two charts are just
    // checked for their format below.
    for (const char* file : {"summary.json", "timeline.csv"})
        EXPECT_EQ(sp::ReadWholeFile(dir / "a" / file), sp::ReadWholeFile(dir / "b" / file)) << file;
    // A PNG file starts with one non-text byte and then the letters PNG, hence the offset of 1.
    EXPECT_EQ(sp::ReadWholeFile(dir / "a" / "progress.png").substr(1, 3), "PNG");
    EXPECT_NE(sp::ReadWholeFile(dir / "a" / "progress.svg").find("<svg"), std::string::npos);
    const std::string csv = sp::ReadWholeFile(dir / "a" / "timeline.csv");
    // rfind with position 0 can match only at the very start, so this checks that the header is
    // the first line.
    EXPECT_EQ(csv.rfind("hours,level,gold,income_per_hour,world,worlds_unlocked,purchases,boosts_running\n", 0), 0u);
    // One row a game minute, the start and the end included.
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 1 + 4);
}

TEST_F(SimulateCommandTest, BuyingReachesLevelTwoSoonerAndNeverOutspendsTheWallet) {
    const auto greedy = Simulate("--hours 0.1 --strategy greedy", "greedy");
    const auto idle = Simulate("--hours 0.1 --strategy idle", "idle");
    const auto cheapest = Simulate("--hours 0.1 --strategy cheapest", "cheapest");
    // Greedy must really reach level 2 here. If neither run did, both sides would be 1e9 and the
    // strict comparison would fail.
    EXPECT_LT(HoursToLevel(greedy, 2), HoursToLevel(idle, 2));
    EXPECT_EQ(idle.at("purchases_by_kind").size(), 0u);
    // Spending never runs ahead of earning.
    for (const auto* run : {&greedy, &cheapest})
        EXPECT_LE(run->at("gold_spent").get<double>(), run->at("gold_earned").get<double>());
}

TEST_F(SimulateCommandTest, TheAdsBotWatchesTheOffersAndRunsBoosts) {
    const auto ads = Simulate("--hours 0.2 --strategy ads", "ads");
    EXPECT_GT(ads.at("videos_watched").get<int>(), 0);
    const std::string csv = sp::ReadWholeFile(dir / "ads" / "timeline.csv");
    // Some row has a boost running: the last column is not 0.
    EXPECT_NE(csv.find(",1\n"), std::string::npos);
    // The same length of run without the ads strategy shows that the videos come from the strategy
    // and not from the game itself.
    const auto greedy = Simulate("--hours 0.2 --strategy greedy", "greedy");
    EXPECT_EQ(greedy.at("videos_watched").get<int>(), 0);
}

TEST_F(SimulateCommandTest, AGivenSaveIsPlayedFromACopyAndNeverWritten) {
    const std::string save = (dir / "maxed.db").string();
    // The program makes the save itself. This is an ASSERT because nothing below means anything
    // without that file.
    ASSERT_EQ(Run("--headless --seconds 1 --preset maxed --save '" + save + "'").status, 0);
    const std::string before = sp::ReadWholeFile(save);
    // The time is kept as well as the content, since rewriting the same bytes would change only
    // the time.
    const auto time = std::filesystem::last_write_time(save);
    const auto summary = Simulate("--hours 0.02 --strategy greedy --save '" + save + "'", "fromsave");
    // Shows that the run really started from the maxed save and did not just leave it alone.
    EXPECT_EQ(summary.at("final").at("worlds_unlocked").get<int>(), 7);
    EXPECT_EQ(sp::ReadWholeFile(save), before);
    EXPECT_EQ(std::filesystem::last_write_time(save), time);
}

TEST_F(SimulateCommandTest, CompareDrawsEveryStrategyOnOneChart) {
    // Simulate is not used here because it reads summary.json from the output folder itself, while
    // a comparison puts one in a folder for each strategy.
    const sp::ProgramOutcome run =
        Run("simulate --compare greedy,returns:24 --hours 0.02 --out '" + (dir / "cmp").string() + "'");
    ASSERT_EQ(run.status, 0) << run.err;
    // The colon of returns:24 becomes a hyphen in the folder name.
    for (const char* folder : {"greedy", "returns-24"})
        EXPECT_TRUE(std::filesystem::exists(dir / "cmp" / folder / "summary.json")) << folder;
    const std::string svg = sp::ReadWholeFile(dir / "cmp" / "progress.svg");
    EXPECT_NE(svg.find("<svg"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(dir / "cmp" / "progress.png"));
}

TEST_F(SimulateCommandTest, BadFlagsAreOneLineAndStatusTwo) {
    struct Case {
        std::string arguments;
        const char* names;
    };
    // The second text must appear in the error. The limits are tried from just outside: returns
    // takes 24 but neither 0 nor 25, and 241 hours is refused with the limit of 240 named.
    const Case cases[] = {
        {"simulate --hours 1 --strategy lucky", "lucky"},
        {"simulate --hours 1 --strategy returns:0", "returns:0"},
        {"simulate --hours 1 --strategy returns:25", "returns:25"},
        {"simulate --hours 1 --strategy returns:2x", "returns:2x"},
        {"simulate --hours 1 --compare greedy,lucky", "lucky"},
        {"simulate --hours 0 --strategy greedy", "--hours"},
        {"simulate --hours abc --strategy greedy", "--hours"},
        {"simulate --hours 241 --strategy greedy", "240"},
        {"simulate --hours nan --strategy greedy", "--hours"},
        {"simulate --strategy greedy", "--hours"},
        {"simulate --hours 1", "--strategy"},
        {"simulate --hours 1 --strategy greedy --compare ads", "--compare"},
        {"simulate --hours 1 --strategy greedy --save /no/such/save.db", "/no/such/save.db"},
        {"simulate --hours 1 --strategy greedy --speed 2", "--speed"},
    };
    for (const Case& c : cases) {
        const sp::ProgramOutcome run = Run(c.arguments);
        EXPECT_EQ(run.status, 2) << c.arguments;
        // Must stop here on empty output, because size() - 1 below would wrap round.
        ASSERT_FALSE(run.err.empty()) << c.arguments;
        // The first newline is also the last character, so there is exactly one line and it is
        // ended.
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << c.arguments << ": " << run.err;
        EXPECT_NE(run.err.find(c.names), std::string::npos) << c.arguments << ": " << run.err;
    }
}

}  // namespace
