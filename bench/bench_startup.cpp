// The program's start-up as a player meets it: a child process from exec to exit, timed by the
// processor time it used (user and system, all its threads), as `perf stat -e task-clock` counts;
// and its largest single step on its own.
#include "platform/assets/NodeTemplate.h"
#include "platform/assets/Resources.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

double Seconds(const timeval& time) { return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6; }

// Runs the program with `arguments`, its output thrown away; the processor seconds it used, or a
// negative number when it failed.
double RunProgram(const std::vector<std::string>& arguments) {
    std::vector<std::string> words{SP_SPLASHPARK_EXE};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, words.front().c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
}

void Measure(benchmark::State& state, const std::vector<std::string>& arguments, const std::filesystem::path& save) {
    for (auto _ : state) {
        std::filesystem::remove(save);
        const double seconds = RunProgram(arguments);
        if (seconds < 0) {
            state.SkipWithError("the program failed");
            break;
        }
        state.SetIterationTime(seconds);
    }
    std::filesystem::remove(save);
}

// A first start on a new save (arg 0), or with every world and item at its top (arg 1), up to the
// first frame: the target is at most 20 ms.
void BM_HeadlessFirstStart(benchmark::State& state) {
    const auto save = std::filesystem::temp_directory_path() / ("splashpark-bench-start-" + std::to_string(getpid()) + ".db");
    std::vector<std::string> arguments{"--headless", "--seconds", "0", "--save", save.string()};
    if (state.range(0) == 1) arguments.insert(arguments.end(), {"--preset", "maxed"});
    Measure(state, arguments, save);
}
BENCHMARK(BM_HeadlessFirstStart)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_Help(benchmark::State& state) { Measure(state, {"--help"}, {}); }
BENCHMARK(BM_Help)->UseManualTime()->Unit(benchmark::kMillisecond);

// Reading the park scene's template from its text, the largest single step of a start, inside
// this process: a steadier figure than a whole start.
void BM_ReadParkScene(benchmark::State& state) {
    sp::Resources::SetRoot(std::filesystem::path(SP_SOURCE_DIR) / "resources");
    const auto text = sp::Resources::ReadText("scene/Parks.json");
    if (!text) {
        state.SkipWithError("no park scene");
        return;
    }
    for (auto _ : state) {
        std::string error;
        auto scene = sp::NodeTemplate::Parse(*text, "scene/Parks", error);
        if (!scene) {
            state.SkipWithError(error.c_str());
            break;
        }
        benchmark::DoNotOptimize(scene);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text->size()));
}
BENCHMARK(BM_ReadParkScene)->Unit(benchmark::kMillisecond);

}  // namespace
