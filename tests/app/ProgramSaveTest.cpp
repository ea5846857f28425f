// Runs the real program against saves that are full, read-only, locked, damaged or stopped by a
// signal, and checks what it says and what the save file holds afterwards.
#include "platform/store/SqliteStore.h"
#include "support/ProgramRun.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <linux/capability.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

namespace sp {
namespace {

// Counts line ends, so a last line without one is not counted.
int Lines(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

// Runs SQL on the file directly, past SqliteStore, to put in content for the program to cope with.
// SQLite creates the file if it is missing. A failed ASSERT leaves only this helper, not the
// calling test. The connection is closed at the end so that it holds no lock when the program runs
// next.
void RawExec(const std::filesystem::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

class ProgramSaveTest : public ProgramRunTest {
protected:
    ProgramSaveTest() : ProgramRunTest("program-save") {}

    std::string Save() const { return " --save '" + file.string() + "'"; }
    // Asks a new run of the program, so the value comes from the file and not from the memory of
    // an earlier run. If nothing numeric is printed, stod throws and the test fails.
    double SavedGold() const { return std::stod(Run("save get Gold" + Save()).out); }

    const std::filesystem::path file = dir / "save.db";
};

// Files of the child may grow to `bytes` at most; a write past it fails instead of killing it.
std::function<void()> FileSizeLimit(rlim_t bytes) {
    // SIGXFSZ would end the process by default; ignored, it lets the write return an error the
    // program can report. The ignored signal and the limit both last through exec, so they hold
    // for the program started afterwards.
    return [bytes] {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{bytes, bytes};
        setrlimit(RLIMIT_FSIZE, &limit);
    };
}

TEST_F(ProgramSaveTest, AFullDiskEndsTheRunWithOneLineAndKeepsWhatWasSaved) {
    struct Case {
        const char* name;
        bool savedBefore;   // a run without a limit came first
        rlim_t limit;
        double seconds;
        int status;
    };
    // The first case has 524288 bytes for 300 seconds of play and must end normally. The other two
    // have 4096 bytes, a single page at SQLite's default size, and must fail with status 1.
    const Case cases[] = {
        // Room for the save but not for a log that grows with every frame.
        {"nearly full", false, 512 * 1024, 300, 0},
        {"full on a new save", false, 4 * 1024, 10, 1},
        {"full on a played save", true, 4 * 1024, 10, 1},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        double goldBefore = 0;
        if (c.savedBefore) {
            const ProgramOutcome first = Run("--headless --seconds 20" + Save());
            ASSERT_EQ(first.status, 0) << first.err;
            goldBefore = nlohmann::json::parse(first.out).at("gold").get<double>();
        }
        const ProgramOutcome run = Run("--headless --seconds " + std::to_string(c.seconds) + Save(), FileSizeLimit(c.limit));
        EXPECT_EQ(run.status, c.status) << c.name << ": " << run.err;
        if (c.status == 0) {
            // Coming close to the limit must not even cause a warning.
            EXPECT_EQ(run.err, "") << c.name;
            EXPECT_EQ(SavedGold(), nlohmann::json::parse(run.out).at("gold").get<double>()) << c.name;
            continue;
        }
        EXPECT_EQ(Lines(run.err), 1) << c.name << ": " << run.err;
        // A save that was new has no earlier gold to compare with, and only the number of lines is
        // fixed for its message.
        if (!c.savedBefore) continue;
        EXPECT_NE(run.err.find("could not be written"), std::string::npos) << c.name << ": " << run.err;
        // The failed run must leave the gold of the 20 seconds played before it.
        EXPECT_EQ(SavedGold(), goldBefore) << c.name;
    }
}

TEST_F(ProgramSaveTest, AReadOnlySaveEndsTheRunWithOneLineAndStaysAsItWas) {
    ASSERT_EQ(Run("--headless --seconds 20" + Save()).status, 0);
    const std::string before = ReadWholeFile(file);
    chmod(file.c_str(), 0444);
    // Root writes through file modes; without the capability that allows it, it cannot.
    const ProgramOutcome run = Run("--headless --seconds 10" + Save(), [] {
        // A capability dropped from the bounding set is not regained by root at exec, so the
        // program itself runs without it. Status 77 tells a failed setup apart from the program's
        // own status 1, and _exit skips the exit handlers copied from the test process.
        if (geteuid() == 0 && prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE, 0, 0, 0) != 0) _exit(77);
    });
    ASSERT_NE(run.status, 77) << "cannot drop the capability to write read-only files";
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(Lines(run.err), 1) << run.err;
    EXPECT_NE(run.err.find("read-only"), std::string::npos) << run.err;
    EXPECT_EQ(ReadWholeFile(file), before);
    // The first run left one backup; a second would mean that the refused run had made another.
    EXPECT_FALSE(std::filesystem::exists(SqliteStore::BackupFile(file, 2)));
}

TEST_F(ProgramSaveTest, ASecondGameOrAnEditWhileAGameRunsIsRefused) {
    ASSERT_EQ(Run("save set --int Grade 3" + Save()).status, 0);
    std::string error;
    // Has to stay open through the loop, as this handle is what makes the save count as in use.
    const auto running = SqliteStore::Open(file, &error);  // as the running game holds it
    ASSERT_NE(running, nullptr) << error;
    for (const std::string& arguments : {"--headless --seconds 1" + Save(), "save set --int Grade 9" + Save(),
                                         "save restore 1" + Save()}) {
        const ProgramOutcome run = Run(arguments);
        EXPECT_EQ(run.status, 1) << arguments;
        EXPECT_EQ(Lines(run.err), 1) << arguments << ": " << run.err;
        EXPECT_NE(run.err.find("is in use"), std::string::npos) << arguments << ": " << run.err;
    }
    // Neither the edit to 9 nor the restore got through.
    EXPECT_EQ(running->Get("Grade"), StoreValue(3));
}

TEST_F(ProgramSaveTest, DamagedSavesAreKeptAsideAndTheGameGoesOnFromTheBackup) {
    struct Case {
        const char* name;
        std::function<void()> damage;
        bool fromBackup;
    };
    // Has no SQLite header, so the file cannot be opened as a database.
    const std::string garbage(8192, 'x');
    const Case cases[] = {
        {"not a database", [&] { std::ofstream(file, std::ios::binary | std::ios::trunc) << garbage; }, true},
        {"another program's tables", [&] {
             // Removed first, because CREATE TABLE would otherwise run inside the real save and
             // fail on its existing store table.
             std::filesystem::remove(file);
             RawExec(file, "CREATE TABLE store (key TEXT PRIMARY KEY, value); INSERT INTO store VALUES ('a', 1)");
         }, true},
        {"another program's tables, no backup", [&] {
             std::filesystem::remove(file);
             // One run leaves one backup, so without it there is nothing to restore and the game
             // has to start anew.
             std::filesystem::remove(SqliteStore::BackupFile(file, 1));
             RawExec(file, "CREATE TABLE photos (id INTEGER PRIMARY KEY)");
         }, false},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        const ProgramOutcome first = Run("--headless --seconds 20" + Save());
        ASSERT_EQ(first.status, 0) << first.err;
        const double goldBefore = nlohmann::json::parse(first.out).at("gold").get<double>();
        c.damage();
        // Read before the next run, which moves this file aside and puts a new save in its place.
        const std::string damaged = ReadWholeFile(file);

        const ProgramOutcome run = Run("--headless --seconds 1" + Save());
        EXPECT_EQ(run.status, 0) << c.name << ": " << run.err;
        const double gold = nlohmann::json::parse(run.out).at("gold").get<double>();
        if (c.fromBackup) {
            // Not an exact match, since the run plays one more second on top of the restored gold.
            EXPECT_GE(gold, goldBefore) << c.name;
            EXPECT_NE(run.err.find("restored the backup"), std::string::npos) << c.name << ": " << run.err;
        } else {
            // One second from a fresh start earns less than the 20 seconds before the damage.
            EXPECT_LT(gold, goldBefore) << c.name;
        }
        int keptAside = 0;
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            if (entry.path().filename().string().starts_with("save.db.damaged-")) {
                ++keptAside;
                // The file set aside must hold the damaged bytes unchanged, and the count below
                // allows just one such file.
                EXPECT_EQ(ReadWholeFile(entry.path()), damaged) << c.name;
            }
        EXPECT_EQ(keptAside, 1) << c.name;
    }
}

TEST_F(ProgramSaveTest, AnUnreadableGoldIsTakenFromTheBackup) {
    const ProgramOutcome first = Run("--headless --seconds 20" + Save());
    ASSERT_EQ(first.status, 0) << first.err;
    const double goldBefore = nlohmann::json::parse(first.out).at("gold").get<double>();
    ASSERT_GT(goldBefore, 0);
    // The database stays valid and only this value is bad. A lenient parser would stop at the x
    // and take it for 12, so the value has to be refused as a whole.
    RawExec(file, "UPDATE store SET value = '12x4' WHERE key = 'Gold'");

    const ProgramOutcome run = Run("--headless --seconds 1" + Save());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_GE(nlohmann::json::parse(run.out).at("gold").get<double>(), goldBefore);
    // The message has to name both the key and the backup its value came from.
    EXPECT_NE(run.err.find("\"Gold\""), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("save.db.bak1"), std::string::npos) << run.err;
}

TEST_F(ProgramSaveTest, RestoreListsTheBackupsAndPutsOneBack) {
    std::vector<double> golds;
    // Each run plays on with the same save and leaves a backup of its own. The list starts with
    // the newest, so golds[0], from the first run, ends up as number 3.
    for (int run = 0; run < 3; ++run) {
        const ProgramOutcome played = Run("--headless --seconds 10" + Save());
        ASSERT_EQ(played.status, 0) << played.err;
        golds.push_back(nlohmann::json::parse(played.out).at("gold").get<double>());
    }
    const ProgramOutcome list = Run("save restore" + Save());
    ASSERT_EQ(list.status, 0) << list.err;
    EXPECT_EQ(Lines(list.out), 3) << list.out;
    EXPECT_NE(list.out.find("Gold " + fmt::format("{}", golds[0])), std::string::npos) << list.out;
    EXPECT_TRUE(list.out.starts_with("1\t")) << list.out;
    EXPECT_NE(list.out.find("\n3\t"), std::string::npos) << list.out;

    ASSERT_EQ(Run("save restore 3" + Save()).status, 0);
    EXPECT_EQ(SavedGold(), golds[0]);
    // A number with no backup behind it ends with status 2, unlike the status 1 of a save that is
    // in use.
    EXPECT_EQ(Run("save restore 7" + Save()).status, 2);
}

// Waits until the run has committed frames to its save, so a signal finds the game running.
bool WaitForFrames(const std::filesystem::path& file) {
    // SQLite keeps its write-ahead log beside the database under this name while the database is
    // open in that mode.
    const auto log = std::filesystem::path(file.string() + "-wal");
    // 400 tries of 50 ms give the run about 20 seconds to start.
    for (int i = 0; i < 400; ++i) {
        std::error_code ec;
        // On an error file_size returns the largest value of its type, which is above 0, so a
        // missing log would pass without the check of ec.
        if (std::filesystem::file_size(log, ec) > 0 && !ec) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

TEST_F(ProgramSaveTest, StopSignalsEndEveryModeWithTheFinalFlush) {
    struct Case {
        const char* mode;
        int signal;
    };
    // Long enough that the run is still going when the signal arrives and does not end by itself.
    const std::string headless = "--headless --seconds 36000";
    const std::string window = "";
    const Case cases[] = {{"headless", SIGTERM}, {"headless", SIGINT}, {"headless", SIGHUP},
#if SP_HAVE_SDL
                          {"window", SIGTERM}, {"window", SIGHUP},
#endif
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        const bool isWindow = std::string(c.mode) == "window";
        ASSERT_EQ(Run("--headless --seconds 5" + Save()).status, 0);
        // With the first run's backup gone, a backup listed later must come from the run that was
        // stopped.
        std::filesystem::remove(SqliteStore::BackupFile(file, 1));
        const pid_t child = Start((isWindow ? window : headless) + Save(),
                                  // SDL's video drivers, loaded and unloaded at run time, keep memory
                                  // a leak checker cannot attribute; this test is about the exit.
                                  isWindow ? "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy LSAN_OPTIONS=detect_leaks=0"
                                           : "");
        ASSERT_TRUE(WaitForFrames(file)) << c.mode;
        kill(child, c.signal);
        const ProgramOutcome run = Finish(child);
        const std::string name = std::string(c.mode) + " " + strsignal(c.signal);
        // Follows the shell's convention for a signal: SIGTERM is 15 and gives 143, SIGINT 130,
        // SIGHUP 129.
        EXPECT_EQ(run.status, 128 + c.signal) << name << ": " << run.err;
        // The exit's flush wrote a backup, and it holds the values the game ended with.
        // (A window that the system hides and shows again while it starts makes one more, earlier.)
        const ProgramOutcome list = Run("save restore" + Save());
        EXPECT_GE(Lines(list.out), 1) << name << ": " << list.out;
        // The newest backup is on the first line, and its gold must equal what the save itself
        // holds.
        const std::string newest = list.out.substr(0, list.out.find('\n'));
        const double gold = SavedGold();
        EXPECT_NE(newest.find("Gold " + fmt::format("{}", gold)), std::string::npos) << name << ": " << list.out;
        // A stopped headless run still prints its report, and the gold in it must match the save.
        if (!isWindow) {
            EXPECT_EQ(nlohmann::json::parse(run.out).at("gold").get<double>(), gold) << name;
        }
    }
}

}  // namespace
}  // namespace sp
