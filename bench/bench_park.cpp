// Frame cost of the busiest park: the maxed preset, every world unlocked and every item at its
// top, all seven parks running at once with full queues. Also the peak resident memory of a
// ten-minute run of it, and the heap allocations and exceptions of a steady frame (maxed, and a
// fresh game on a database store), counted by hooks this program installs: operator new (the heap
// counter it links), and SQLite's own allocator apart.
#include "app/GameHost.h"
#include "app/MaxedPreset.h"
#include "core/Launch.h"
#include "core/SingletonRegistry.h"
#include "park/CustomerMgr.h"
#include "platform/assets/Resources.h"
#include "platform/loop/FrameLoop.h"
#include "platform/loop/Time.h"
#include "platform/scene/Scene.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/SqliteStore.h"
#include "support/HeapCount.h"
#include "tables/RefDataMgr.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <cxxabi.h>
#include <dlfcn.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

std::atomic<std::int64_t> throwCount{0};

// SQLite takes its memory from malloc, past operator new. Counting methods are handed to it before
// its first use (a static initialiser of this program), so a database store's work is counted too.
std::atomic<std::int64_t> sqliteAllocationCount{0};
sqlite3_mem_methods sqliteMemory{};

void* CountedSqliteMalloc(int size) {
    sqliteAllocationCount.fetch_add(1, std::memory_order_relaxed);
    return sqliteMemory.xMalloc(size);
}

void* CountedSqliteRealloc(void* memory, int size) {
    sqliteAllocationCount.fetch_add(1, std::memory_order_relaxed);
    return sqliteMemory.xRealloc(memory, size);
}

const bool sqliteCounted = [] {
    if (sqlite3_config(SQLITE_CONFIG_GETMALLOC, &sqliteMemory) != SQLITE_OK) return false;
    sqlite3_mem_methods counted = sqliteMemory;
    counted.xMalloc = CountedSqliteMalloc;
    counted.xRealloc = CountedSqliteRealloc;
    return sqlite3_config(SQLITE_CONFIG_MALLOC, &counted) == SQLITE_OK;
}();

}  // namespace

// Every C++ throw goes through the runtime's __cxa_throw; this one counts it and hands it on.
void __cxxabiv1::__cxa_throw(void* exception, std::type_info* type, void (*destroy)(void*)) {
    using Throw = void (*)(void*, std::type_info*, void (*)(void*));
    static const auto next = reinterpret_cast<Throw>(dlsym(RTLD_NEXT, "__cxa_throw"));
    throwCount.fetch_add(1, std::memory_order_relaxed);
    next(exception, type, destroy);
    std::abort();
}

namespace {

using namespace sp;

// The maxed parks make their last new visitors (and views) at about 102 s of game time, when they
// first reach their steady visitor count; a steady frame is measured after that.
constexpr double WARM_UP_SECONDS = 120;
constexpr double LONG_RUN_SECONDS = 600;

std::int64_t FramesFor(double seconds) { return std::llround(seconds / FrameLoop::STEP_SECONDS); }

// A maxed run on a memory store, booted and started up.
class MaxedPark {
public:
    MaxedPark() {
        Resources::SetRoot(SP_SOURCE_DIR "/resources");
        ApplyMaxedPreset(store);
        host = std::make_unique<GameHost>(store);
        host->Boot();
        while (!host->GetLaunch()->Initialised()) host->Step();
        host->SetFocused(true);
    }
    ~MaxedPark() {
        host->Shutdown();
        host.reset();
        Scene::Get().Reset();
        SingletonRegistry::ResetAll();
        RefDataMgr::ClearTables();
        Time::Reset();
    }
    MaxedPark(const MaxedPark&) = delete;
    MaxedPark& operator=(const MaxedPark&) = delete;

    GameHost& Host() { return *host; }

private:
    MemoryStore store;
    std::unique_ptr<GameHost> host;
};

// The process's peak resident set in megabytes (VmHWM), 0 where the kernel does not say.
double PeakResidentMegabytes() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmHWM:") {
            double kilobytes = 0;
            status >> kilobytes;
            return kilobytes / 1024.0;
        }
        status.ignore(256, '\n');
    }
    return 0;
}

// Heap allocations (of the game, and of SQLite apart) and exceptions per frame over the benchmark's
// frames.
class FrameEventCounters {
public:
    FrameEventCounters()
        : allocations(HeapAllocations()), sqliteAllocations(sqliteAllocationCount.load()), throws(throwCount.load()) {}
    void Report(benchmark::State& state) const {
        const auto frames = static_cast<double>(state.iterations());
        state.counters["allocs_per_frame"] = static_cast<double>(HeapAllocations() - allocations) / frames;
        if (sqliteCounted) {
            state.counters["sqlite_allocs_per_frame"] =
                static_cast<double>(sqliteAllocationCount.load() - sqliteAllocations) / frames;
        }
        state.counters["throws_per_frame"] = static_cast<double>(throwCount.load() - throws) / frames;
    }

private:
    std::int64_t allocations;
    std::int64_t sqliteAllocations;
    std::int64_t throws;
};

void BM_MaxedParkFrame(benchmark::State& state) {
    MaxedPark park;
    // Steady state: the queues have filled and every slide runs.
    park.Host().StepFrames(FramesFor(WARM_UP_SECONDS));
    double visitorFrames = 0;
    const FrameEventCounters counters;
    for (auto _ : state) {
        park.Host().Step();
        visitorFrames += CustomerMgr::Instance().ActiveVisitors();
    }
    counters.Report(state);
    state.counters["visitors"] = benchmark::Counter(visitorFrames / static_cast<double>(state.iterations()));
    // Seconds per visitor per frame (printed with an SI prefix: "n" is nanoseconds).
    state.counters["per_visitor"] = benchmark::Counter(visitorFrames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetLabel("one game frame (1/30 s) of seven maxed parks");
}
BENCHMARK(BM_MaxedParkFrame)->Unit(benchmark::kMicrosecond);

// A new player's first park on a database file, as a fresh desktop or headless start plays it.
void BM_FreshParkFrame(benchmark::State& state) {
    const auto file = std::filesystem::temp_directory_path() / ("sp_bench_fresh_" + std::to_string(::getpid()) + ".db");
    std::filesystem::remove(file);
    {
        Resources::SetRoot(SP_SOURCE_DIR "/resources");
        std::string error;
        auto store = SqliteStore::Open(file, &error);
        if (!store) {
            state.SkipWithError(error.c_str());
            return;
        }
        auto host = std::make_unique<GameHost>(*store);
        host->Boot();
        while (!host->GetLaunch()->Initialised()) host->Step();
        host->SetFocused(true);
        host->StepFrames(FramesFor(WARM_UP_SECONDS));
        const FrameEventCounters counters;
        for (auto _ : state) host->Step();
        counters.Report(state);
        host->Shutdown();
        host.reset();
        Scene::Get().Reset();
        SingletonRegistry::ResetAll();
        RefDataMgr::ClearTables();
        Time::Reset();
    }
    for (int backup = 0; backup <= SqliteStore::BACKUP_COUNT; ++backup) {
        std::filesystem::remove(backup == 0 ? file : SqliteStore::BackupFile(file, backup));
    }
    state.SetLabel("one game frame of a fresh game on a database store");
}
BENCHMARK(BM_FreshParkFrame)->Unit(benchmark::kMicrosecond);

void BM_MaxedParkTenMinutes(benchmark::State& state) {
    for (auto _ : state) {
        MaxedPark park;
        park.Host().StepFrames(FramesFor(LONG_RUN_SECONDS));
        benchmark::DoNotOptimize(CustomerMgr::Instance().ActiveVisitors());
    }
    state.counters["peak_rss_MB"] = PeakResidentMegabytes();
    state.SetLabel("ten game minutes of seven maxed parks, from boot");
}
BENCHMARK(BM_MaxedParkTenMinutes)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
