#include "platform/store/SqliteStore.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

// A save directory of its own for one benchmark run, removed afterwards.
class BenchDir {
public:
    BenchDir()
        : path_(std::filesystem::temp_directory_path() / ("splashpark-bench-store-" + std::to_string(getpid()))) {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~BenchDir() { std::filesystem::remove_all(path_); }
    std::filesystem::path File() const { return path_ / "save.db"; }

private:
    std::filesystem::path path_;
};

// A save with the keys a played game holds, so commits touch a realistic table.
std::unique_ptr<sp::SqliteStore> OpenPlayedSave(const BenchDir& dir, benchmark::State& state) {
    std::string error;
    auto store = sp::SqliteStore::Open(dir.File(), &error);
    if (!store) {
        state.SkipWithError(error.c_str());
        return nullptr;
    }
    for (int i = 0; i < 200; ++i) store->Set("Fish_Level" + std::to_string(i), i);
    store->Flush();
    return store;
}

// A running boost writes its remaining time every frame: one changed float per frame.
void BM_OneKeyPerFrame(benchmark::State& state) {
    BenchDir dir;
    auto store = OpenPlayedSave(dir, state);
    if (!store) return;
    float remaining = 1800.0f;
    for (auto _ : state) {
        store->Set("RewardEarn", remaining);
        store->EndFrame();
        remaining -= 1.0f / 30.0f;
    }
}
BENCHMARK(BM_OneKeyPerFrame)->Unit(benchmark::kMicrosecond);

// A busy frame: all four boosts, gold, experience and a couple of counters change at once.
void BM_EightKeysPerFrame(benchmark::State& state) {
    BenchDir dir;
    auto store = OpenPlayedSave(dir, state);
    if (!store) return;
    const std::string keys[] = {"RewardEarn", "RewardExp", "RewardSpeed", "RewardResident"};
    double gold = 0;
    float remaining = 1800.0f;
    for (auto _ : state) {
        for (const auto& key : keys) store->Set(key, remaining);
        store->Set("Gold", fmt::format("{}", gold));
        store->Set("Cur_Exp", fmt::format("{}", gold / 7));
        store->Set("OPEN_TIMES", static_cast<int>(gold) % 1000);
        store->Set("CATCH_TIME", remaining);
        store->EndFrame();
        remaining -= 1.0f / 30.0f;
        gold += 12.5;
    }
}
BENCHMARK(BM_EightKeysPerFrame)->Unit(benchmark::kMicrosecond);

// The synced flush on pause, focus loss and exit, after one changed key.
void BM_FlushAfterOneKey(benchmark::State& state) {
    BenchDir dir;
    auto store = OpenPlayedSave(dir, state);
    if (!store) return;
    int counter = 0;
    for (auto _ : state) {
        store->Set("Open_Count", ++counter);
        store->Flush();
    }
}
BENCHMARK(BM_FlushAfterOneKey)->Unit(benchmark::kMicrosecond);

}  // namespace
