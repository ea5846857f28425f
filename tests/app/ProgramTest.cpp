// Runs the real program the way a player or a support script does and checks what it prints.
#include "support/ProgramRun.h"

#include "app/BuildInfo.h"

#include <gtest/gtest.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

// Base fixture for the tests here. Dir, Run, Start and Finish come from ProgramRunTest. Inside one
// test, state passes from one run to the next through the save file at SavePath, so the order of
// the commands in a test matters.
class ProgramTest : public sp::ProgramRunTest {
protected:
    // Names a path and creates nothing, so a run that gets it may have to make the file. Tests
    // wrap it in single quotes inside a command string, but pass it bare to Spawn, where no shell
    // reads it.
    std::string SavePath() const { return (dir / "save.db").string(); }

    // Starts the program as a child process of its own, its output thrown away.
    pid_t Spawn(const std::vector<std::string>& arguments) const {
        // Both strings are built before the fork, so the child finds them ready. They keep the
        // child's data and state under the test's own directory instead of the real home of
        // whoever runs the tests.
        const std::string data = (dir / "data").string();
        const std::string state = (dir / "state").string();
        // fork returns 0 in the child, the child's id in the parent and -1 on failure, which goes
        // back to the caller unchanged. The caller has to check for a positive id and later reap
        // the child with waitpid.
        const pid_t pid = fork();
        if (pid == 0) {
            setenv("XDG_DATA_HOME", data.c_str(), 1);
            setenv("XDG_STATE_HOME", state.c_str(), 1);
            std::freopen("/dev/null", "w", stdout);
            std::freopen("/dev/null", "w", stderr);
            // execv wants pointers to non-const characters but does not write through them, hence
            // the casts. The pointers borrow from the arguments vector, which stays alive until
            // the program image is replaced. The first entry is the program's own name.
            std::vector<char*> argv{const_cast<char*>(SP_SPLASHPARK_EXE)};
            for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
            // execv finds the end of the list by this null pointer, as it takes no count.
            argv.push_back(nullptr);
            execv(SP_SPLASHPARK_EXE, argv.data());
            // Reached only when execv fails. Without it the child would return into the test and
            // carry on as a second test runner. _exit also skips the exit handlers and stdio
            // buffers copied from the parent; 127 is the shell's status for a command that could
            // not be found.
            _exit(127);
        }
        return pid;
    }

    // A 64-bit time key as the save holds it on disk now, read past the running game.
    std::optional<std::int64_t> StoredTime(const std::string& key) const {
        // An empty result means the file could not be opened, the query could not be prepared or
        // the key has no row. While a game is still starting these are normal, so the caller polls
        // until a value turns up.
        sqlite3* db = nullptr;
        std::optional<std::int64_t> value;
        // Opening read-only, without the create flag, fails while there is no save yet, so polling
        // cannot leave an empty database in the game's way.
        if (sqlite3_open_v2(SavePath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* select = nullptr;
            if (sqlite3_prepare_v2(db, "SELECT value FROM store WHERE key = ?1", -1, &select, nullptr) == SQLITE_OK) {
                sqlite3_bind_text(select, 1, key.c_str(), -1, SQLITE_TRANSIENT);
                if (sqlite3_step(select) == SQLITE_ROW)
                    value = std::stoll(reinterpret_cast<const char*>(sqlite3_column_text(select, 0)));
            }
            // Has to come before the close, because sqlite3_close refuses a connection that still
            // has open statements. If preparing failed, select is null and this does nothing.
            sqlite3_finalize(select);
        }
        // Outside the if on purpose: SQLite usually hands out a handle even when opening fails,
        // and that handle must be released too. Closing a null handle is harmless.
        sqlite3_close(db);
        return value;
    }

};

TEST_F(ProgramTest, HeadlessRunReportsFramesAndCreatesTheSave) {
    const sp::ProgramOutcome run = Run("--headless --seconds 60 --save '" + SavePath() + "'");
    ASSERT_EQ(run.status, 0) << run.err;
    const auto report = nlohmann::json::parse(run.out);
    // 60 seconds of game time at 30 frames a second make 1800 frames.
    EXPECT_EQ(report.at("frames").get<int>(), 1800);
    EXPECT_DOUBLE_EQ(report.at("seconds").get<double>(), 60.0);
    // Real time depends on the machine, so the test asks only that it is not negative.
    EXPECT_GE(report.at("wall_seconds").get<double>(), 0.0);
    EXPECT_EQ(report.at("version").get<std::string>(), sp::BuildInfo::Version());
    EXPECT_EQ(report.at("commit").get<std::string>(), sp::BuildInfo::Commit());
    EXPECT_TRUE(std::filesystem::exists(SavePath()));
}

TEST_F(ProgramTest, VersionNamesTheReleaseAndTheCommit) {
    const sp::ProgramOutcome run = Run("--version");
    EXPECT_EQ(run.status, 0) << run.err;
    // The comparison below takes both sides from the same build information, so an empty or
    // misshapen version would pass it. This pattern settles the shape: three numbers joined by
    // dots, then a commit without spaces or closing brackets, with nothing before or after but the
    // newline.
    EXPECT_TRUE(std::regex_match(run.out, std::regex(R"(splashpark \d+\.\d+\.\d+ \([^ )]+\)\n)"))) << run.out;
    EXPECT_EQ(run.out, fmt::format("splashpark {} ({})\n", sp::BuildInfo::Version(), sp::BuildInfo::Commit()));
}

TEST_F(ProgramTest, BadFlagsAreOneLineAndStatusTwo) {
    struct Case {
        std::string arguments;
        // What the line names.
        const char* names;
    };
    // In most rows the line must name the flag. Some rows look for the offending value instead,
    // and 1e20 and 864001 look for the limit of 864000 seconds, ten days of game time, so that the
    // message tells the user what would be accepted.
    const Case cases[] = {
        {"--bogus", "--bogus"},
        {"--headless --ads sometimes", "--ads"},
        {"--headless --ads house", "--ads"},
        {"--screenshot x.png --show-ad rewarded@2", "--show-ad"},
        {"--screenshot x.png --ads house --show-ad video@2", "--show-ad"},
        {"--headless --seconds abc", "--seconds"},
        {"--headless --seconds", "--seconds"},
        {"--resources /no/such/folder --headless", "--resources"},
        {"--headless --tz Not/AZone", "Not/AZone"},
        {"--headless --tz ''", "--tz"},
        {"--headless --tz ../../../../etc/passwd", "--tz"},
        {"--headless --seconds 1e20", "864000"},
        {"--headless --seconds 864001", "864000"},
        {"--headless --seconds -1", "--seconds"},
        {"--headless --seconds inf", "--seconds"},
        {"--headless --seconds nan", "--seconds"},
        {"--headless --save '" + (dir / "missing" / "save.db").string() + "'", "missing"},
        {"save list --save '" + (dir / "missing" / "save.db").string() + "'", "missing"},
        {"save list --save=" + (dir / "missing" / "save.db").string(), "missing"},
    };
    for (const Case& c : cases) {
        const sp::ProgramOutcome run = Run(c.arguments);
        EXPECT_EQ(run.status, 2) << c.arguments;
        EXPECT_TRUE(run.out.empty()) << c.arguments;
        // Must stop the test here: on an empty string, find returns npos and size() - 1 wraps
        // round to that same largest value, so the one-line check below would pass with no message
        // printed.
        ASSERT_FALSE(run.err.empty()) << c.arguments;
        // The first newline has to be the last character, which means exactly one finished line.
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << c.arguments << ": " << run.err;
        EXPECT_NE(run.err.find(c.names), std::string::npos) << c.arguments << ": " << run.err;
    }
    // A save in a folder that is not there is refused, not made.
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
}

TEST_F(ProgramTest, HelpListsEveryFlag) {
    const sp::ProgramOutcome run = Run("--help");
    EXPECT_EQ(run.status, 0);
    // The last two entries are subcommands, which the help text has to mention as well.
    for (const char* flag :
         {"--headless", "--seconds", "--save", "--resources", "--verbose", "--now", "--tz", "--press", "--ads", "--events", "--no-analytics", "save set",
          "template show"})
        EXPECT_NE(run.out.find(flag), std::string::npos) << flag;
}

// The two steps are separate processes, so the 5 can reach the second one only through the save
// file.
TEST_F(ProgramTest, SaveEditorSetThenGet) {
    ASSERT_EQ(Run("save set --int Grade 5 --save '" + SavePath() + "'").status, 0);
    const sp::ProgramOutcome get = Run("save get Grade --save '" + SavePath() + "'");
    EXPECT_EQ(get.status, 0) << get.err;
    EXPECT_EQ(get.out, "5\n");
}

// Walks the tree depth first and adds the node's own path before those of its children. Each node
// needs both a path and a children array, empty on a leaf, because at() throws when one is
// missing. Equal paths merge in the set.
void CollectPaths(const nlohmann::json& node, std::set<std::string>& paths) {
    paths.insert(node.at("path").get<std::string>());
    for (const auto& child : node.at("children")) CollectPaths(child, paths);
}

TEST_F(ProgramTest, TemplateShowPrintsTheExpandedTreeOfTheMainScreen) {
    const sp::ProgramOutcome run = Run("template show Win_MainWindow");
    ASSERT_EQ(run.status, 0) << run.err;
    const auto root = nlohmann::json::parse(run.out);
    std::set<std::string> paths;
    CollectPaths(root, paths);
    // Counts distinct paths, root included. Two nodes that ended up with the same path would count
    // once and make this fail, as would a lost or added node.
    EXPECT_EQ(paths.size(), 82u);
    for (const char* path : {"top/TxtCurrency", "top/exp/expFill", "top/btnLevelUp/label", "top/BtnSetting/icon",
                             "Btns/BtnMap/Tip", "Btns/BtnFacility/Tip", "btnRole/txtTime", "BtnTicket/lv",
                             "BtnLiftSpeed/exp/exp_fill", "BtnLiftSpeed/max", "BtnCustomers/Bigupgrade", "BtnCustomers/Tip",
                             "top/Reward/Contain/BtnExp/Filled", "top/Reward/BtnRing/TxtReward"})
        EXPECT_TRUE(paths.count(path)) << path;
    // The second upgrade button is the shared part with its own colour and icon.
    const auto& lift = root.at("children").at(4);
    // Stops the test if the fifth child is another node, since the checks below pick children and
    // components by position and would then report misleading differences.
    ASSERT_EQ(lift.at("path"), "BtnLiftSpeed");
    EXPECT_EQ(lift.at("components").at(1).at("sprite"), "UI/btn_blue");
    // Below the icon and the texts, its two covers.
    EXPECT_EQ(lift.at("children").at(0).at("path"), "BtnLiftSpeed/off");
    EXPECT_EQ(lift.at("children").at(1).at("path"), "BtnLiftSpeed/max");
    EXPECT_EQ(lift.at("children").at(2).at("components").at(1).at("sprite"), "UI/lift");
    EXPECT_EQ(lift.at("children").at(7).at("active"), false) << "the tip starts hidden";
}

TEST_F(ProgramTest, TemplateShowRefusesBadAndUnknownTemplates) {
    // A small resource folder of the test's own, with a window that uses a part which contains
    // itself. The temporary streams close at the end of their statements, so both files are
    // complete before the program starts.
    const auto resources = dir / "resources";
    std::filesystem::create_directories(resources / "ui/Parts");
    std::ofstream(resources / "ui/Win_Loop.json") << R"({"children": [{"part": "ui/Parts/Loop"}]})";
    std::ofstream(resources / "ui/Parts/Loop.json") << R"({"children": [{"part": "ui/Parts/Loop"}]})";
    const std::string flag = " --resources '" + resources.string() + "'";

    // Status 1 here means the command was well formed but the template could not be expanded. The
    // usage errors at the end of this test give 2.
    const sp::ProgramOutcome loop = Run("template show Win_Loop" + flag);
    EXPECT_EQ(loop.status, 1);
    EXPECT_TRUE(loop.out.empty());
    EXPECT_NE(loop.err.find("Template ui/Win_Loop: "), std::string::npos) << loop.err;
    // The chain starts at the requested window and stops at the first repeat, so ui/Parts/Loop
    // stands in it twice: once when entered and once when met again.
    EXPECT_NE(loop.err.find("part cycle: ui/Win_Loop -> ui/Parts/Loop -> ui/Parts/Loop"), std::string::npos)
        << loop.err;

    const sp::ProgramOutcome unknown = Run("template show Win_Nothing" + flag);
    EXPECT_EQ(unknown.status, 1);
    EXPECT_NE(unknown.err.find("no template Win_Nothing"), std::string::npos) << unknown.err;
    // Here the command line itself is at fault, with an unsupported subcommand in the first case
    // and a resource folder that does not exist in the second.
    EXPECT_EQ(Run("template list").status, 2);
    EXPECT_EQ(Run("template show Win_MainWindow --resources /no/such/folder").status, 2);
}

TEST_F(ProgramTest, ValuesSurviveARunAndARestart) {
    // Probe is not a key with a known type, so the editor needs both --force and --text. The point
    // is that the game leaves entries it does not use in place.
    ASSERT_EQ(Run("save set --force --text Probe kept --save '" + SavePath() + "'").status, 0);
    ASSERT_EQ(Run("--headless --seconds 1 --save '" + SavePath() + "'").status, 0);
    // The second run loads a save that the game itself has already written, which the first did
    // not.
    ASSERT_EQ(Run("--headless --seconds 1 --save '" + SavePath() + "'").status, 0);
    EXPECT_EQ(Run("save get Probe --save '" + SavePath() + "'").out, "kept\n");
}

TEST_F(ProgramTest, ADamagedSaveIsKeptAsideAndTheGameStillStarts) {
    // 4096 bytes of x lack the header SQLite expects at the start of a database, so the file
    // cannot be opened as a save.
    const std::string garbage(4096, 'x');
    std::ofstream(SavePath(), std::ios::binary) << garbage;
    const sp::ProgramOutcome run = Run("--headless --seconds 1 --save '" + SavePath() + "'");
    EXPECT_EQ(run.status, 0) << run.err;
    // Log lines go to the error stream, so the output must still parse as JSON even though an
    // error was logged.
    EXPECT_TRUE(nlohmann::json::accept(run.out));
    int keptAside = 0;
    // Part of the damaged file's new name is not known to the test, so it searches the directory
    // by prefix. Exactly one copy must be there, with its bytes unchanged.
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.path().filename().string().rfind("save.db.damaged-", 0) == 0) {
            ++keptAside;
            EXPECT_EQ(sp::ReadWholeFile(entry.path()), garbage);
        }
    EXPECT_EQ(keptAside, 1);
    // The run succeeds, but the loss of the save must not go unmentioned.
    EXPECT_NE(run.err.find("[error]"), std::string::npos);
}

TEST_F(ProgramTest, ThreeHoursBetweenTwoRunsAreOfferedAsOfflineGold) {
    const std::string save = " --save '" + SavePath() + "'";
    // 2026-03-02 10:00 UTC, which is 11:00 in Berlin. Passing the clock in makes the absence
    // between the runs an exact number of seconds.
    const std::int64_t start = 1772445600;
    const sp::ProgramOutcome first = Run("--headless --seconds 60 --tz Europe/Berlin --now " + std::to_string(start) + save);
    ASSERT_EQ(first.status, 0) << first.err;
    const auto before = nlohmann::json::parse(first.out);
    // A first start has no earlier save to measure an absence from, so there is nothing to offer.
    EXPECT_EQ(before.at("offline_offer").get<double>(), 0.0);
    // The box timer starts at 7200 seconds and loses the 60 that were played. The tolerance
    // absorbs rounding from adding up frames.
    EXPECT_NEAR(before.at("box_seconds").get<double>(), 7200.0 - 60.0, 0.1);
    EXPECT_EQ(before.at("sign_day").get<int>(), 0);
    EXPECT_EQ(before.at("guides_completed").get<int>(), 0);
    EXPECT_EQ(before.at("characters").size(), 8u);
    EXPECT_EQ(before.at("characters").at("0").at("level").get<int>(), 0);
    for (const char* boost : {"Resident", "Speed", "Earn", "Exp"}) EXPECT_EQ(before.at("boosts").at(boost), 0.0);

    // The first run's clock ended 60 s after its start; the second starts three hours later.
    const sp::ProgramOutcome second = Run("--headless --seconds 1 --tz Europe/Berlin --now " +
                               std::to_string(start + 60 + 3 * 3600) + save);
    ASSERT_EQ(second.status, 0) << second.err;
    // The offer comes to 2750 for each unit of multiplier, and 4 + 4 + 3 = 11 of them give 30250.
    // The box timer goes from 7140 to 7140 - 10800 = -3660. The second run's own second is not
    // taken off, so the timer stands still once it has passed 0.
    const auto after = nlohmann::json::parse(second.out);
    // Level 1 earns 11,000 an hour; a bucket pays a quarter of it times the shipped multipliers
    // of the first three hours, 4, 4 and 3.
    EXPECT_DOUBLE_EQ(after.at("offline_offer").get<double>(), 11000.0 * 0.25 * (4 + 4 + 3));
    // The box timer ran through the absence and waits, open, just below 0.
    EXPECT_NEAR(after.at("box_seconds").get<double>(), 7140.0 - 3 * 3600.0, 0.1);
}

TEST_F(ProgramTest, NowOutsideTheYearsOneToNineThousandNineHundredNinetyNineIsAUsageError) {
    // In order: one second after the end of year 9999, one second before the start of year 1, the
    // largest 64-bit integer, and a number too big for 64 bits, which has to be refused while it
    // is being parsed.
    for (const char* now : {"253402300800", "-62135596801", "9223372036854775807", "99999999999999999999"}) {
        const sp::ProgramOutcome run = Run(std::string("--headless --seconds 1 --now ") + now);
        EXPECT_EQ(run.status, 2) << now;
        EXPECT_TRUE(run.out.empty()) << now;
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << now << ": " << run.err;
    }
    // The last second of year 9999 is still accepted as a start, and the one second played from
    // there does not make the run fail.
    const sp::ProgramOutcome last = Run("--headless --seconds 1 --now 253402300799 --save '" + SavePath() + "'");
    EXPECT_EQ(last.status, 0) << last.err;
}

TEST_F(ProgramTest, AKilledRunCountsTimeAwayFromItsLastSavedFrameOnly) {
    const std::string save = " --save '" + SavePath() + "'";
    // Three times matter below: the end of the first run at start + 60, the start of the killed
    // run 15 minutes later, and the last moment that run managed to save. Time away must be
    // counted from the last of these.
    const std::int64_t start = 1772445600;
    ASSERT_EQ(Run("--headless --seconds 60 --now " + std::to_string(start) + save).status, 0);

    // A quarter of an hour later the game starts again, runs for a while and is killed.
    const std::int64_t second = start + 60 + 15 * 60;
    // 100000 seconds of game time keep the process busy long enough to be killed in the middle of
    // its run.
    const pid_t game = Spawn({"--headless", "--seconds", "100000", "--now", std::to_string(second), "--save", SavePath()});
    ASSERT_GT(game, 0);
    // Up to ten real seconds for the save to reach 30 game seconds past the start. Running out of
    // time does not fail here; the comparison of lastSeen with second decides whether enough was
    // saved.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        const auto seen = StoredTime("Last_Save_Time");
        if (seen && *seen >= second + 30) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // SIGKILL cannot be caught, so the game gets no chance to save on its way out. What the file
    // holds comes from saves made while it was running.
    ASSERT_EQ(kill(game, SIGKILL), 0);
    int status = 0;
    // Waiting reaps the child and makes sure it is gone, along with its file locks, before the
    // save is read.
    ASSERT_EQ(waitpid(game, &status, 0), game);
    // Signalling a child that has already finished but has not been reaped also succeeds, so this
    // is what proves the run was cut short and did not end by itself.
    ASSERT_TRUE(WIFSIGNALED(status));

    const sp::ProgramOutcome saved = Run("save get Last_Save_Time" + save);
    ASSERT_EQ(saved.status, 0) << saved.err;
    // Read again after the kill, because the game may have saved further frames since the last
    // poll.
    const std::int64_t lastSeen = std::stoll(saved.out);
    // It ran game time past its start, and its save kept up with it.
    ASSERT_GT(lastSeen, second);
    // Taken before the restarts, which move the timer on. The copy below is made now for the same
    // reason: the first restart writes a new last save time. SQLite can leave committed changes in
    // the -wal file beside the database, so the copy takes that along when it exists.
    const double box = std::stod(Run("save get CATCH_TIME" + save).out);
    // A copy of the killed save for the second restart.
    for (const char* suffix : {"", "-wal"})
        if (std::filesystem::exists(SavePath() + suffix))
            std::filesystem::copy_file(SavePath() + suffix, (dir / "copy.db").string() + suffix);

    // Five minutes after the last saved frame: under the ten-minute threshold, nothing offered.
    const sp::ProgramOutcome soon = Run("--headless --seconds 0.1 --now " + std::to_string(lastSeen + 5 * 60) + save);
    ASSERT_EQ(soon.status, 0) << soon.err;
    EXPECT_EQ(nlohmann::json::parse(soon.out).at("offline_offer").get<double>(), 0.0);

    // An hour after it: the box timer ran by exactly that hour, and an offer is made.
    const sp::ProgramOutcome later = Run("--headless --seconds 0.1 --now " + std::to_string(lastSeen + 3600) + " --save '" +
                              (dir / "copy.db").string() + "'");
    ASSERT_EQ(later.status, 0) << later.err;
    const auto report = nlohmann::json::parse(later.out);
    EXPECT_GT(report.at("offline_offer").get<double>(), 0.0);
    // If time away were counted from the start of the killed run, the timer would lose lastSeen -
    // second on top of the hour. The tolerance of 0.2 leaves room for the 0.1 seconds this run
    // plays itself.
    EXPECT_NEAR(report.at("box_seconds").get<double>(), box - 3600.0, 0.2);
}

// Damaged values written on purpose with the editor: the next run exits 0 with the values repaired
// and, in a sanitizer build, without a single report of undefined behaviour.
TEST_F(ProgramTest, ARunOnADamagedSaveRepairsItAndEndsCleanly) {
    using nlohmann::json;
    // The edits are applied one by one to a new save, then the game runs once and expect looks at
    // its parsed report.
    struct Case {
        std::vector<std::string> edits;
        std::function<void(const json&)> expect;
    };
    // The lambdas below hold this by reference, so it has to outlive the table.
    const json::json_pointer world0("/worlds/0");
    // Values below a range come back as its lowest value and values above it as its highest.
    // -2147483648 is the smallest 32-bit integer: negating it or subtracting from it overflows, so
    // a repair that comes after the arithmetic would show up in a sanitizer build.
    const Case cases[] = {
        {{"--int Seat_Data_Level0 -4"}, [&](const json& r) { EXPECT_EQ(r[world0]["seats_level"], 0); }},
        {{"--int Price_Level0 -5"},
         [&](const json& r) {
             EXPECT_EQ(r[world0]["ticket_level"], 0);
             // Without a paying visitor the next check would hold as 0 == 0 and prove nothing.
             EXPECT_GT(r[world0]["visitors_paid"].get<int>(), 0);
             // At ticket level 0 a visitor pays 40 gold, so 10 visitors would have to bring in
             // exactly 400.
             EXPECT_EQ(r[world0]["gold_earned"].get<double>(), 40.0 * r[world0]["visitors_paid"].get<double>());
         }},
        {{"--int Speed_Level0 -2147483648", "--int Seat_Data_Level0 -2147483648", "--int Price_Level0 -2147483648"},
         [&](const json& r) {
             EXPECT_EQ(r[world0]["lift_level"], 0);
             EXPECT_EQ(r[world0]["seats_level"], 0);
             EXPECT_GT(r["gold"].get<double>(), 0.0);
         }},
        {{"--int Price_Level0 2147483647", "--int Doll_Level0 -2147483648", "--int Doll_Cur_Exp0 1"},
         [&](const json& r) {
             // A level that is too high drops to 80 and is not thrown away, unlike the negative
             // ones, which become 0.
             EXPECT_EQ(r[world0]["ticket_level"], 80);
             EXPECT_EQ(r["characters"]["0"]["level"], 0);
             EXPECT_GT(r["gold"].get<double>(), 0.0);
         }},
        {{"--text Gold -1365", "--text DiamondKey -30", "--int Grade -3"},
         [](const json& r) {
             // Visitors may pay during the 30 seconds, so gold is only known not to be negative.
             // Nothing in this run brings in diamonds, so that value must be exactly 0.
             EXPECT_GE(r["gold"].get<double>(), 0.0);
             EXPECT_EQ(r["diamond"], 0.0);
             EXPECT_EQ(r["level"], 1);
         }},
        {{"--int Map_Index 3"}, [](const json& r) { EXPECT_EQ(r["current_world"], 0); }},
        {{"--float RewardEarn inf", "--float CATCH_TIME inf", "--int signDayKey -1"},
         [](const json& r) {
             // The JSON library writes infinity as null, so an unrepaired value would arrive here
             // as null. The assertion leaves the lambda before get<double> can throw on it.
             ASSERT_TRUE(r["boosts"]["Earn"].is_number());
             // The infinite boost is cut to 1200 seconds and the box timer below to 7200, and both
             // then run down by the 30 seconds played.
             EXPECT_NEAR(r["boosts"]["Earn"].get<double>(), 1200.0 - 30.0, 0.1);
             ASSERT_TRUE(r["box_seconds"].is_number());
             EXPECT_NEAR(r["box_seconds"].get<double>(), 7200.0 - 30.0, 0.1);
             EXPECT_EQ(r["sign_day"], 0);
         }},
    };
    const std::string save = " --save '" + SavePath() + "'";
    for (const Case& c : cases) {
        // Gives each case a new save, so that repairs from the case before cannot hide a failure.
        // Removing a file that does not exist is no error.
        std::filesystem::remove(SavePath());
        // --force is needed because the editor refuses values outside a key's range, and such
        // values are what this test is about.
        for (const std::string& edit : c.edits) ASSERT_EQ(Run("save set --force " + edit + save).status, 0) << edit;
        // A fixed clock, so the time the start-up takes never counts as time away.
        const sp::ProgramOutcome run = Run("--headless --seconds 30 --now 1772445600" + save);
        ASSERT_EQ(run.status, 0) << c.edits.front() << ": " << run.err;
        // The undefined behaviour sanitizer prints this phrase and by default lets the program go
        // on to a normal exit, so the status alone would not reveal a report.
        EXPECT_EQ(run.err.find("runtime error"), std::string::npos) << run.err;
        c.expect(json::parse(run.out));
    }
}

TEST_F(ProgramTest, TheZoneFlagPicksTheCalendarOfTheRun) {
    struct Case {
        const char* zone;
        // Tokyo is nine hours ahead of UTC, so its midnight of 1 March is 28 February 15:00 UTC,
        // 43 hours before the run: 1772445600 - 154800 = 1772290800. Berlin is one hour ahead,
        // which makes it 35 hours and 1772319600.
        std::int64_t yesterdayMidnight;
    };
    // 2026-03-02 10:00 UTC: 19:00 in Tokyo, 11:00 in Berlin; the first-start mark is the local
    // midnight that began the day before.
    for (const Case& c : {Case{"Asia/Tokyo", 1772290800}, Case{"Europe/Berlin", 1772319600}}) {
        // Lets each zone have a first start of its own; otherwise the second run would begin with
        // the mark left by the first.
        std::filesystem::remove(SavePath());
        const std::string save = " --save '" + SavePath() + "'";
        ASSERT_EQ(Run(std::string("--headless --seconds 1 --now 1772445600 --tz ") + c.zone + save).status, 0);
        EXPECT_EQ(Run("save get Open_Time_Key" + save).out, std::to_string(c.yesterdayMidnight) + "\n") << c.zone;
    }
    EXPECT_EQ(Run("--headless --now soon").status, 2);
}

TEST_F(ProgramTest, AScriptedPressBuysAnUpgradeAndTheReportCountsIt) {
    const std::string save = " --save '" + SavePath() + "'";
    // Enough gold for the first upgrade, so the press cannot fail for want of money. Gold is kept
    // as text in the save.
    ASSERT_EQ(Run("save set --text Gold 5000" + save).status, 0);
    const sp::ProgramOutcome run = Run("--headless --seconds 10 --press MainWindow:BtnCustomers@2 --press MainWindow:Nothing@3" + save);
    ASSERT_EQ(run.status, 0) << run.err;
    const auto report = nlohmann::json::parse(run.out);
    // A press that finds no button is counted and logged as a warning, but the run goes on and
    // still ends with 0.
    EXPECT_EQ(report.at("presses"), (nlohmann::json{{"hit", 1}, {"missed", 1}}));
    EXPECT_EQ(report.at("worlds").at(0).at("seats_level").get<int>(), 1);
    EXPECT_EQ(report.at("open_windows").at(0), "MainWindow");
    EXPECT_NE(run.err.find("[warning] press MainWindow:Nothing at 3 s missed"), std::string::npos) << run.err;
}

TEST_F(ProgramTest, AMalformedPressIsOneLineNamingItAndStatusTwo) {
    // One value for each way to go wrong: no window name, no time, a negative time, and a time
    // that parses as a floating-point number but is not one.
    for (const char* value : {"BtnTicket@5", "MainWindow:BtnTicket", "MainWindow:BtnTicket@-2", "MainWindow:BtnTicket@nan"}) {
        const sp::ProgramOutcome run = Run(std::string("--headless --press ") + value);
        EXPECT_EQ(run.status, 2) << value;
        EXPECT_TRUE(run.out.empty()) << value;
        EXPECT_NE(run.err.find(value), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    }
    // A window is played by hand: a script of presses needs a run that keeps its own time.
    const sp::ProgramOutcome windowed = Run("--press MainWindow:BtnTicket@5");
    // The press itself is well formed here; it is the missing run mode that gets it refused.
    EXPECT_EQ(windowed.status, 2);
    EXPECT_NE(windowed.err.find("--press needs --headless or --screenshot"), std::string::npos) << windowed.err;
}

TEST_F(ProgramTest, WithoutAnyFlagItSaysTheWindowIsNotThereYet) {
    const sp::ProgramOutcome run = Run("");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("--headless"), std::string::npos);
}

TEST_F(ProgramTest, ALevelUpPressedFromTheCommandLineRaisesTheLevelAndAReturnOffersGoldTripledForAVideo) {
    const std::string save = " --save '" + SavePath() + "'";
    const std::int64_t start = 1772445600;
    ASSERT_EQ(Run("--headless --seconds 1 --now " + std::to_string(start) + save).status, 0);
    // Written after a first run has set up the save, and enough experience for the step from level
    // 1 to 2.
    ASSERT_EQ(Run("save set --text Cur_Exp 20000" + save).status, 0);
    // The tutorial is behind this player: its steps would close the windows pressed here.
    for (int id = 0; id < 17; ++id) ASSERT_EQ(Run("save set --int GuideKey" + std::to_string(id) + " 1" + save).status, 0);
    const sp::ProgramOutcome levelUp = Run("--headless --seconds 20 --now " + std::to_string(start) +
                                " --press MainWindow:top/btnLevelUp@5 --press CollectWindow:Bg/BtnClose@8" + save);
    ASSERT_EQ(levelUp.status, 0) << levelUp.err;
    const auto leveled = nlohmann::json::parse(levelUp.out);
    EXPECT_EQ(leveled.at("level"), 2);
    // The second hit shows that CollectWindow was open three seconds after the level-up was
    // pressed.
    EXPECT_EQ(leveled.at("presses").at("hit"), 2);

    // Three hours after that run ended; the second run starts from the same save.
    const std::string back = " --now " + std::to_string(start + 20 + 3 * 3600);
    const std::string copy = (dir / "copy.db").string();
    // The save is used twice from the same state: the copy shows what is offered, the original
    // collects it. Looking at the offer in the original would record a new save time and shorten
    // the absence for the run that collects.
    std::filesystem::copy_file(SavePath(), copy);
    const sp::ProgramOutcome shown = Run("--headless --seconds 2" + back + " --save '" + copy + "'");
    ASSERT_EQ(shown.status, 0) << shown.err;
    const auto offered = nlohmann::json::parse(shown.out);
    const auto windows = offered.at("open_windows").get<std::vector<std::string>>();
    EXPECT_NE(std::find(windows.begin(), windows.end(), "CollectWindow"), windows.end());
    const double offer = offered.at("offline_offer").get<double>();
    EXPECT_GT(offer, 0.0);

    const sp::ProgramOutcome collected = Run("--headless --seconds 5" + back + " --press CollectWindow:Bg/BtnCollect@3" + save);
    ASSERT_EQ(collected.status, 0) << collected.err;
    const auto after = nlohmann::json::parse(collected.out);
    const double earnedByVisitors = after.at("worlds").at(0).at("gold_earned").get<double>();
    // Visitors go on paying while the run lasts, so their gold is taken out first. What is left of
    // the gain over the earlier run must be three times the offer seen in the copy.
    EXPECT_DOUBLE_EQ(after.at("gold").get<double>() - leveled.at("gold").get<double>() - earnedByVisitors, 3 * offer);
    // Collecting uses the offer up, and the one completed rewarded video below is what paid for
    // the tripling.
    EXPECT_EQ(after.at("offline_offer").get<double>(), 0.0);
    EXPECT_EQ(after.at("ads").at("rewarded_completed"), 1);
}

TEST_F(ProgramTest, TheMapsSwitchButtonMakesItsWorldCurrent) {
    const sp::ProgramOutcome run = Run("--headless --preset maxed --seconds 6 --press MainWindow:Btns/BtnMap@2 "
                            "--press MapWindow:Bg/Content/Map3/BtnChose@4");
    ASSERT_EQ(run.status, 0) << run.err;
    const auto report = nlohmann::json::parse(run.out);
    // Map3 in the pressed path stands for world 3, counted from 0. The map opens at 2 seconds, so
    // its button can be pressed at 4. World 0 has to give up InUse and fall back to Unlock.
    EXPECT_EQ(report["current_world"], 3);
    EXPECT_EQ(report["presses"]["hit"], 2);
    EXPECT_EQ(report["worlds"][3]["state"], "InUse");
    EXPECT_EQ(report["worlds"][0]["state"], "Unlock");
}

#if SP_HAVE_SDL
// The dynamic loader lists every library it opens (LD_DEBUG=files): runs without a window never
// open the SDL stack nor the notification library, which come only with the desktop module a
// picture or a window needs, and only a simulation opens cairo with the chart module.
TEST_F(ProgramTest, OnlyAPictureOrAWindowLoadsTheDesktopLibraries) {
    struct Case {
        std::string arguments;
        bool loadsDesktop;
    };
    const std::vector<Case> cases{
        {"--help", false},
        {"--version", false},
        {"--headless --seconds 1 --save '" + SavePath() + "'", false},
        {"--headless --preset maxed --seconds 1", false},
        {"save list --save '" + SavePath() + "'", false},
        {"--screenshot '" + (dir / "park.png").string() + "' --seconds 0", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        // LD_DEBUG makes the loader write its trace to the error stream, where the checks look for
        // it. The offscreen and dummy drivers let SDL start on a machine without a display or a
        // sound device.
        const sp::ProgramOutcome run =
            Finish(Start(c.arguments, "LD_DEBUG=files SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy"));
        EXPECT_EQ(run.status, 0) << run.err;
        // The control for the checks below: the program needs this library whatever it does, so a
        // missing line means there is no trace, and the searches for absent libraries would pass
        // for the wrong reason.
        EXPECT_NE(run.err.find("file=libstdc++"), std::string::npos) << "no loader trace: " << run.err;
        // Checked both ways: the libraries must appear for the screenshot and must be absent from
        // the other runs.
        for (const char* library : {"splashpark-desktop.so", "libSDL2", "libnotify"})
            EXPECT_EQ(run.err.find(library) != std::string::npos, c.loadsDesktop) << library;
        // Only a simulation draws charts.
        EXPECT_EQ(run.err.find("libcairo"), std::string::npos);
    }
}

#endif

// A program without its modules still runs headless; a window, a picture or a simulation's charts
// asked of it end with the file it lacks named.
TEST_F(ProgramTest, WithoutItsModulesTheProgramRunsHeadlessAndNamesTheMissingFile) {
    // Only the executable is copied. The program looks for its modules in its own folder, so from
    // here it finds none.
    const auto alone = dir / "alone" / "splashpark";
    std::filesystem::create_directories(alone.parent_path());
    std::filesystem::copy_file(SP_SPLASHPARK_EXE, alone);
    // Starts the copy through the shell and returns its exit status with its error text, or -1 as
    // the status if a signal ended it. The error file is overwritten by each call, so it is read
    // straight away.
    auto run = [&](const std::string& arguments) {
        const std::string command = "XDG_DATA_HOME='" + (dir / "data").string() + "' XDG_CONFIG_HOME='" +
                                    (dir / "config").string() + "' '" + alone.string() + "' " + arguments +
                                    " >/dev/null 2>'" + (dir / "alone.err").string() + "' </dev/null";
        const int raw = std::system(command.c_str());
        return std::make_pair(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, sp::ReadWholeFile(dir / "alone.err"));
    };
    EXPECT_EQ(run("--headless --seconds 1 --save '" + SavePath() + "'").first, 0);
    struct Case {
        std::string arguments;
        std::string missing;
    };
    std::vector<Case> cases{
        {"simulate --strategy greedy --hours 0.01 --out '" + (dir / "sim").string() + "'", "the chart drawing splashpark-charts.so"}};
#if SP_HAVE_SDL
    cases.push_back({"", "the desktop front end splashpark-desktop.so"});
    cases.push_back({"--screenshot '" + (dir / "x.png").string() + "'", "the desktop front end splashpark-desktop.so"});
#endif
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const auto [status, err] = run(c.arguments);
        // Status 1, because the command line is valid and it is the installation that lacks
        // something.
        EXPECT_EQ(status, 1);
        // The file name is the last word of the phrase: "the chart drawing splashpark-charts.so"
        // gives splashpark-charts.so. The message must also show the full path that was tried.
        const std::string file = c.missing.substr(c.missing.rfind(' ') + 1);
        EXPECT_NE(err.find(c.missing + " is missing (looked for " + (alone.parent_path() / file).string()),
                  std::string::npos)
            << err;
    }
}

}  // namespace
