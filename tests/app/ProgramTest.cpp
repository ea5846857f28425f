// Runs the real program the way a player or a support script does and checks what it prints.
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/wait.h>

#include <array>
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
        const std::string command = "XDG_DATA_HOME='" + (dir / "data").string() + "' XDG_STATE_HOME='" +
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
    const std::array<std::string, 4> cases = {"--bogus", "--headless --seconds abc", "--headless --seconds",
                                              "--resources /no/such/folder --headless"};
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
    for (const char* flag : {"--headless", "--seconds", "--save", "--resources", "--verbose", "save set"})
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

TEST_F(ProgramTest, WithoutAnyFlagItSaysTheWindowIsNotThereYet) {
    const Outcome run = Run("");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("--headless"), std::string::npos);
}

}  // namespace
