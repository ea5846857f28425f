// Runs the real program the way a player or a support script does and checks what it prints.
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/wait.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ProgramTest : public ::testing::Test {
protected:
    Outcome Run(const std::string& arguments) const {
        const auto outFile = dir / "stdout.txt";
        const auto errFile = dir / "stderr.txt";
        // A private data folder keeps the runs away from the developer's real save.
        const std::string command = "XDG_DATA_HOME='" + (dir / "data").string() + "' XDG_CONFIG_HOME='" +
                                    (dir / "config").string() + "' XDG_STATE_HOME='" +
                                    (dir / "state").string() + "' '" + SP_SPLASHPARK_EXE + "' " + arguments +
                                    " >'" + outFile.string() + "' 2>'" + errFile.string() + "' </dev/null";
        const int raw = std::system(command.c_str());
        Outcome outcome;
        outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        outcome.out = ReadFile(outFile);
        outcome.err = ReadFile(errFile);
        return outcome;
    }

    std::string SavePath() const { return (dir / "save.db").string(); }

    sp::TempDir temp{"program"};
    const std::filesystem::path& dir = temp.Path();
};

TEST_F(ProgramTest, HeadlessRunReportsFramesAndCreatesTheSave) {
    const Outcome run = Run("--headless --seconds 60 --save '" + SavePath() + "'");
    ASSERT_EQ(run.status, 0) << run.err;
    const auto report = nlohmann::json::parse(run.out);
    EXPECT_EQ(report.at("frames").get<int>(), 1800);
    EXPECT_DOUBLE_EQ(report.at("seconds").get<double>(), 60.0);
    EXPECT_GE(report.at("wall_seconds").get<double>(), 0.0);
    EXPECT_TRUE(std::filesystem::exists(SavePath()));
}

TEST_F(ProgramTest, BadFlagsAreOneLineAndStatusTwo) {
    const std::array<std::string, 8> cases = {"--bogus", "--headless --seconds abc", "--headless --seconds",
                                              "--resources /no/such/folder --headless", "--headless --ads sometimes",
                                              "--headless --ads house",
                                              "--screenshot x.png --show-ad rewarded@2",
                                              "--screenshot x.png --ads house --show-ad video@2"};
    for (const std::string& arguments : cases) {
        const Outcome run = Run(arguments);
        EXPECT_EQ(run.status, 2) << arguments;
        EXPECT_TRUE(run.out.empty()) << arguments;
        ASSERT_FALSE(run.err.empty()) << arguments;
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << arguments << ": " << run.err;
    }
}

TEST_F(ProgramTest, HelpListsEveryFlag) {
    const Outcome run = Run("--help");
    EXPECT_EQ(run.status, 0);
    for (const char* flag :
         {"--headless", "--seconds", "--save", "--resources", "--verbose", "--now", "--tz", "--press", "--ads", "--show-ad",
          "save set"})
        EXPECT_NE(run.out.find(flag), std::string::npos) << flag;
}

TEST_F(ProgramTest, SaveEditorSetThenGet) {
    ASSERT_EQ(Run("save set --int K 5 --save '" + SavePath() + "'").status, 0);
    const Outcome get = Run("save get K --save '" + SavePath() + "'");
    EXPECT_EQ(get.status, 0) << get.err;
    EXPECT_EQ(get.out, "5\n");
}

TEST_F(ProgramTest, ValuesSurviveARunAndARestart) {
    ASSERT_EQ(Run("save set --text Probe kept --save '" + SavePath() + "'").status, 0);
    ASSERT_EQ(Run("--headless --seconds 1 --save '" + SavePath() + "'").status, 0);
    ASSERT_EQ(Run("--headless --seconds 1 --save '" + SavePath() + "'").status, 0);
    EXPECT_EQ(Run("save get Probe --save '" + SavePath() + "'").out, "kept\n");
}

TEST_F(ProgramTest, ADamagedSaveIsKeptAsideAndTheGameStillStarts) {
    const std::string garbage(4096, 'x');
    std::ofstream(SavePath(), std::ios::binary) << garbage;
    const Outcome run = Run("--headless --seconds 1 --save '" + SavePath() + "'");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(nlohmann::json::accept(run.out));
    int keptAside = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.path().filename().string().rfind("save.db.damaged-", 0) == 0) {
            ++keptAside;
            EXPECT_EQ(ReadFile(entry.path()), garbage);
        }
    EXPECT_EQ(keptAside, 1);
    EXPECT_NE(run.err.find("[error]"), std::string::npos);
}

TEST_F(ProgramTest, ThreeHoursBetweenTwoRunsAreOfferedAsOfflineGold) {
    const std::string save = " --save '" + SavePath() + "'";
    const std::int64_t start = 1772445600;
    const Outcome first = Run("--headless --seconds 60 --tz Europe/Berlin --now " + std::to_string(start) + save);
    ASSERT_EQ(first.status, 0) << first.err;
    const auto before = nlohmann::json::parse(first.out);
    EXPECT_EQ(before.at("offline_offer").get<double>(), 0.0);
    EXPECT_NEAR(before.at("box_seconds").get<double>(), 7200.0 - 60.0, 0.1);
    EXPECT_EQ(before.at("sign_day").get<int>(), 0);
    EXPECT_EQ(before.at("guides_completed").get<int>(), 0);
    EXPECT_EQ(before.at("characters").size(), 8u);
    EXPECT_EQ(before.at("characters").at("0").at("level").get<int>(), 0);
    for (const char* boost : {"Resident", "Speed", "Earn", "Exp"}) EXPECT_EQ(before.at("boosts").at(boost), 0.0);

    // The first run's clock ended 60 s after its start; the second starts three hours later.
    const Outcome second = Run("--headless --seconds 1 --tz Europe/Berlin --now " +
                               std::to_string(start + 60 + 3 * 3600) + save);
    ASSERT_EQ(second.status, 0) << second.err;
    const auto after = nlohmann::json::parse(second.out);
    // Level 1 earns 11,000 an hour; a bucket pays a quarter of it times the shipped multipliers
    // of the first three hours, 4, 4 and 3.
    EXPECT_DOUBLE_EQ(after.at("offline_offer").get<double>(), 11000.0 * 0.25 * (4 + 4 + 3));
    // The box timer ran through the absence and waits, open, just below 0.
    EXPECT_NEAR(after.at("box_seconds").get<double>(), 7140.0 - 3 * 3600.0, 0.1);
}

TEST_F(ProgramTest, TheZoneFlagPicksTheCalendarOfTheRun) {
    struct Case {
        const char* zone;
        std::int64_t yesterdayMidnight;
    };
    // 2026-03-02 10:00 UTC: 19:00 in Tokyo, 11:00 in Berlin; the first-start mark is the local
    // midnight that began the day before.
    for (const Case& c : {Case{"Asia/Tokyo", 1772290800}, Case{"Europe/Berlin", 1772319600}}) {
        std::filesystem::remove(SavePath());
        const std::string save = " --save '" + SavePath() + "'";
        ASSERT_EQ(Run(std::string("--headless --seconds 1 --now 1772445600 --tz ") + c.zone + save).status, 0);
        EXPECT_EQ(Run("save get Open_Time_Key" + save).out, std::to_string(c.yesterdayMidnight) + "\n") << c.zone;
    }
    EXPECT_EQ(Run("--headless --now soon").status, 2);
}

TEST_F(ProgramTest, AScriptedPressBuysAnUpgradeAndTheReportCountsIt) {
    const std::string save = " --save '" + SavePath() + "'";
    ASSERT_EQ(Run("save set --text Gold 5000" + save).status, 0);
    const Outcome run = Run("--headless --seconds 10 --press MainWindow:BtnCustomers@2 --press MainWindow:Nothing@3" + save);
    ASSERT_EQ(run.status, 0) << run.err;
    const auto report = nlohmann::json::parse(run.out);
    EXPECT_EQ(report.at("presses"), (nlohmann::json{{"hit", 1}, {"missed", 1}}));
    EXPECT_EQ(report.at("worlds").at(0).at("seats_level").get<int>(), 1);
    EXPECT_EQ(report.at("open_windows").at(0), "MainWindow");
    EXPECT_NE(run.err.find("[warning] press MainWindow:Nothing at 3 s missed"), std::string::npos) << run.err;
}

TEST_F(ProgramTest, AMalformedPressIsOneLineNamingItAndStatusTwo) {
    for (const char* value : {"BtnTicket@5", "MainWindow:BtnTicket", "MainWindow:BtnTicket@-2", "MainWindow:BtnTicket@nan"}) {
        const Outcome run = Run(std::string("--headless --press ") + value);
        EXPECT_EQ(run.status, 2) << value;
        EXPECT_TRUE(run.out.empty()) << value;
        EXPECT_NE(run.err.find(value), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    }
    // A window is played by hand: a script of presses needs a run that keeps its own time.
    const Outcome windowed = Run("--press MainWindow:BtnTicket@5");
    EXPECT_EQ(windowed.status, 2);
    EXPECT_NE(windowed.err.find("--press needs --headless or --screenshot"), std::string::npos) << windowed.err;
}

TEST_F(ProgramTest, WithoutAnyFlagItSaysTheWindowIsNotThereYet) {
    const Outcome run = Run("");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("--headless"), std::string::npos);
}

}  // namespace
