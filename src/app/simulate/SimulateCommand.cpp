/*
 * Turns the words after `simulate` into options, then takes one of two paths. A single strategy is
 * played in this process: the store is prepared, the simulation runs with scripted ads, and its
 * results are written to the output folder. A comparison starts this same program once per
 * strategy, waits for the children, reads back the files they left and draws one chart from them.
 * Results go to `out` as file paths, while progress and errors go to `err`, so the two can be
 * redirected apart.
 */
#include "app/simulate/SimulateCommand.h"

#include "app/simulate/SimulationOutput.h"
#include "app/simulate/Strategy.h"
#include "platform/headless/ScriptedAdService.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/SqliteStore.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

// POSIX leaves this declaration to the program. RunCompare hands it on, so the children run in the
// same environment as the parent.
extern char** environ;

namespace sp {

namespace {

// The help text and the validator's message spell this limit out as 240, so they have to change
// with it.
constexpr double MAX_HOURS = 240;

// Once parsing succeeds, either `strategy` or `compare` is filled, since the two options exclude
// each other and one of them is demanded.
struct SimulateOptions {
    double hours = 0;
    std::string strategy;
    std::vector<std::string> compare;
    std::uint64_t seed = 1;
    std::filesystem::path out = "simulation";
    // Empty means a new game on an empty store.
    std::string save;
};

// The save read into memory through a copy, so neither the game's repairs nor a lock ever reach
// the player's file.
std::unique_ptr<KeyValueStore> LoadSaveCopy(const std::filesystem::path& save, std::ostream& err) {
    // The process id in the folder name keeps the children of a comparison apart when they copy
    // the same save at the same time.
    std::error_code ec;
    const auto dir = std::filesystem::temp_directory_path(ec) / fmt::format("splashpark-simulate-{}", ::getpid());
    std::filesystem::create_directories(dir, ec);
    const auto copy = dir / "save.db";
    std::filesystem::copy_file(save, copy, std::filesystem::copy_options::overwrite_existing, ec);
    if (!ec) {
        // SQLite may hold committed changes in the "-wal" file beside the database. The copy keeps
        // the matching name so that SQLite finds it when opening. The separate error code leaves
        // `ec` telling only whether the save itself was copied.
        const auto wal = std::filesystem::path(save.string() + "-wal");
        std::error_code walError;
        if (std::filesystem::exists(wal, walError))
            std::filesystem::copy_file(wal, copy.string() + "-wal", std::filesystem::copy_options::overwrite_existing,
                                       walError);
    }
    // Stays null on either failure below, which is how RunOne learns that the save could not be
    // read.
    std::unique_ptr<KeyValueStore> memory;
    if (ec) {
        err << "splashpark: simulate: cannot read " << save.string() << " (" << ec.message() << ")\n";
    } else {
        std::string reason;
        // `file` lives only as long as this if statement, so the database is closed before its
        // folder is removed.
        if (auto file = SqliteStore::Open(copy, &reason)) {
            memory = std::make_unique<MemoryStore>();
            for (const auto& [key, value] : file->Entries()) memory->Set(key, value);
        } else {
            err << "splashpark: simulate: cannot read " << save.string() << " (" << reason << ")\n";
        }
    }
    std::filesystem::remove_all(dir, ec);
    return memory;
}

// Folder names of strategies: "returns:2" becomes "returns-2".
std::string FolderName(const std::string& strategy) {
    std::string name = strategy;
    for (char& c : name)
        if (c == ':') c = '-';
    return name;
}

// Called with the fraction done, from 0 to 1. It decides itself which calls are worth printing, so
// the simulation may report as often as it likes.
class ProgressLine {
public:
    ProgressLine(std::string strategy, double hours, std::ostream& err)
        : strategy(std::move(strategy)), hours(hours), err(err), tty(::isatty(STDERR_FILENO)),
          started(std::chrono::steady_clock::now()) {}

    void operator()(double done) {
        // A terminal gets one line rewritten; a log gets a line every tenth.
        const int step = tty ? 1 : 10;
        const int percent = static_cast<int>(done * 100);
        // In a log, after 0% has been shown, 9% is held back and 10% is printed. The end gets
        // through whatever was shown last, so the line is closed with its newline.
        if (percent < shown + step && done < 1.0) return;
        shown = percent;
        const double wall = Wall();
        const double speed = wall > 0 ? done * hours / wall : 0;
        err << (tty ? "\r" : "") << fmt::format("simulate {}: {:3d}% of {} game hours, {:.1f} game hours/s", strategy,
                                                 percent, hours, speed)
            << (tty && done < 1.0 ? "" : "\n") << std::flush;
    }
    // Real time since construction. The steady clock is unaffected by changes to the system time
    // and separate from the game's manual clock.
    double Wall() const { return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(); }

private:
    std::string strategy;
    double hours;
    std::ostream& err;
    bool tty;
    std::chrono::steady_clock::time_point started;
    // Far enough below zero that the first call prints even at 0%: 0 is not less than -100 + 10.
    int shown = -100;
};

// Returns the exit code: 1 when the save, the folder or the results fail, else 0.
int RunOne(const SimulateOptions& options, std::ostream& out, std::ostream& err) {
    std::unique_ptr<KeyValueStore> store;
    if (options.save.empty()) {
        store = std::make_unique<MemoryStore>();
    } else {
        store = LoadSaveCopy(options.save, err);
        if (!store) return 1;
    }
    // Made before the run, so a bad output path fails at once and not after hours of game time. A
    // folder that already exists is no error.
    std::error_code ec;
    std::filesystem::create_directories(options.out, ec);
    if (ec) {
        err << "splashpark: simulate: cannot make " << options.out.string() << " (" << ec.message() << ")\n";
        return 1;
    }
    // Not checked for null, because the option validators have already built a strategy from this
    // name.
    auto strategy = MakeStrategy(options.strategy);
    // Every rewarded video is loaded and watched to its end, at once.
    ScriptedAdService ads(AdScript::Ready);
    // `ads` is a local object, so it has to be unset again after the run, before this function
    // returns.
    AdService::Set(&ads);
    ProgressLine progress(strategy->Name(), options.hours, err);
    Simulation simulation(*store, *strategy, options.hours, options.seed);
    // The listener holds `progress` by reference. Being declared before `simulation`, it outlives
    // it.
    simulation.SetProgress([&progress](double done) { progress(done); });
    const SimulationResult result = simulation.Run();
    AdService::Set(nullptr);
    // As an example of the figures below, 24 game hours in 60 s of wall time make 24 * 3600 / 60 =
    // 1440 times real time.
    const double wall = progress.Wall();
    err << fmt::format("simulate {}: {} game hours in {:.1f} s of wall time ({:.0f} times real time)\n",
                       result.strategy, options.hours, wall, wall > 0 ? options.hours * 3600 / wall : 0);
    std::string error;
    if (!SimulationOutput::WriteAll(result, options.out, &error)) {
        err << "splashpark: simulate: " << error << "\n";
        return 1;
    }
    out << (options.out / SimulationOutput::SUMMARY).string() << "\n";
    return 0;
}

// An empty file gives an empty string; nullopt means that it could not be opened.
std::optional<std::string> ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The run a child left in its folder, enough of it for the shared chart.
std::optional<SimulationResult> ReadRun(const std::filesystem::path& dir, const std::string& strategy) {
    // Fills only the strategy, the timeline and the world hours, which are the fields the chart
    // draws from. The rest of the result keeps its defaults.
    const auto csv = ReadFile(dir / SimulationOutput::TIMELINE);
    const auto summary = ReadFile(dir / SimulationOutput::SUMMARY);
    if (!csv || !summary) return std::nullopt;
    auto timeline = SimulationOutput::ParseTimelineCsv(*csv);
    // With exceptions turned off, broken JSON comes back as a discarded value, which is tested
    // below.
    const auto json = nlohmann::json::parse(*summary, nullptr, false);
    if (!timeline || json.is_discarded() || !json.contains("hours_to_world")) return std::nullopt;
    SimulationResult run;
    run.strategy = strategy;
    run.timeline = std::move(*timeline);
    // JSON object keys are strings, so world "2" is turned back into the number 2 here.
    for (const auto& [world, hours] : json["hours_to_world"].items()) run.worldHours[std::stoi(world)] = hours.get<double>();
    return run;
}

// One child process per strategy: the game's managers are process-wide.
int RunCompare(const SimulateOptions& options, std::ostream& out, std::ostream& err) {
    std::error_code ec;
    // On Linux this link names the running executable, so the children are the same program
    // however it was called.
    const std::string program = std::filesystem::read_symlink("/proc/self/exe", ec).string();
    std::vector<pid_t> children;
    for (const std::string& strategy : options.compare) {
        // The child gets `--strategy` and not `--compare`, so it takes the RunOne path and cannot
        // spawn further. Each writes to its own subfolder, and all share the seed, so that the
        // runs differ by strategy.
        std::vector<std::string> words = {program,
                                          "simulate",
                                          "--hours",
                                          fmt::format("{}", options.hours),
                                          "--strategy",
                                          strategy,
                                          "--seed",
                                          std::to_string(options.seed),
                                          "--out",
                                          (options.out / FolderName(strategy)).string()};
        if (!options.save.empty()) words.insert(words.end(), {"--save", options.save});
        // These pointers refer into `words`, which must not change from here until the spawn. The
        // closing null marks the end of the list.
        std::vector<char*> argv;
        for (auto& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        // posix_spawn returns an error number and not -1. The children start without waiting for
        // each other and inherit this process's output streams.
        if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
            err << "splashpark: simulate: cannot start " << program << "\n";
            return 1;
        }
        children.push_back(pid);
    }
    int status = 0;
    // Goes on waiting after a failure, so that no later child is left running. A child ended by a
    // signal counts as failed too, since WIFEXITED is then false.
    for (pid_t pid : children) {
        int child = 0;
        if (::waitpid(pid, &child, 0) < 0 || !WIFEXITED(child) || WEXITSTATUS(child) != 0) status = 1;
    }
    if (status) {
        err << "splashpark: simulate: a strategy's run failed\n";
        return status;
    }
    // Kept in the order given on the command line, which also sets the order of colours and legend
    // entries on the chart.
    std::vector<SimulationResult> runs;
    for (const std::string& strategy : options.compare) {
        auto run = ReadRun(options.out / FolderName(strategy), strategy);
        if (!run) {
            err << "splashpark: simulate: the run of " << strategy << " left no readable results\n";
            return 1;
        }
        runs.push_back(std::move(*run));
    }
    std::string error;
    if (!SimulationOutput::WriteCharts(runs, options.out, &error)) {
        err << "splashpark: simulate: " << error << "\n";
        return 1;
    }
    out << (options.out / SimulationOutput::CHART_PNG).string() << "\n";
    return 0;
}

}  // namespace

// Parsing problems end with 2 before anything is read or written; otherwise the chosen path's exit
// code is returned.
int RunSimulateCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    SimulateOptions options;
    CLI::App app{"Bots play the game headless and chart the progress", "splashpark simulate"};
    app.add_option("--hours", options.hours, "Game hours to play, more than 0 and at most 240 (10 game days)")
        ->required()
        ->check(CLI::Validator(
            [](std::string& text) {
                double value = 0;
                // A validator answers with an empty string to accept. So 240 passes, while 0,
                // 240.5, "inf" and plain words are refused.
                const bool ok = CLI::detail::lexical_cast(text, value) && std::isfinite(value) && value > 0 &&
                                value <= MAX_HOURS;
                return ok ? std::string{} : "must be a number of hours more than 0 and at most 240, not " + text;
            },
            "HOURS"));
    auto* strategyOption = app.add_option("--strategy", options.strategy, "The bot: " + StrategyNames())
        ->check(CLI::Validator(
            [](std::string& name) {
                // Building a strategy and dropping it is the test of the name, so this check
                // cannot drift from what RunOne can build.
                return MakeStrategy(name) ? std::string{} : "\"" + name + "\" is no strategy; use " + StrategyNames();
            },
            "NAME"));
    auto* compareOption =
        app.add_option("--compare", options.compare, "Several bots side by side, one process each, on one chart")
            ->delimiter(',')
            ->check(CLI::Validator(
                [](std::string& name) {
                    return MakeStrategy(name) ? std::string{} : "\"" + name + "\" is no strategy; use " + StrategyNames();
                },
                "NAME"));
    strategyOption->excludes(compareOption);
    app.add_option("--seed", options.seed, "Seed of the game's random numbers (default 1)");
    // Kept apart from `options.out`, so that the default folder survives when the option is not
    // given.
    std::string outDir;
    app.add_option("--out", outDir, "Folder for timeline.csv, summary.json, progress.svg and progress.png (default: simulation)");
    app.add_option("--save", options.save, "Start from a copy of this save; the file itself is never written")
        ->check(CLI::ExistingFile);
    try {
        // CLI11's vector overload takes its words from the back, so they are handed over in
        // reverse.
        std::vector<std::string> reversed(args.rbegin(), args.rend());
        app.parse(reversed);
        // Thrown inside the try block, so a missing choice ends like other usage errors, with one
        // line and 2.
        if (strategyOption->count() == 0 && compareOption->count() == 0)
            throw CLI::RequiredError("--strategy or --compare");
    } catch (const CLI::CallForHelp&) {
        // CallForHelp is itself a ParseError, so it has to be caught first or asking for help
        // would end as a usage error.
        out << app.help();
        return 0;
    } catch (const CLI::ParseError& e) {
        err << "splashpark: simulate: " << e.what() << "\n";
        return 2;
    }
    if (!outDir.empty()) options.out = outDir;
    if (!options.compare.empty()) return RunCompare(options, out, err);
    return RunOne(options, out, err);
}

}  // namespace sp
