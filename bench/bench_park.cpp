// Frame cost of the busiest park: the maxed preset, every world unlocked and every item at its
// top, all seven parks running at once with full queues. Also the peak resident memory of a
// ten-minute run of it.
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
#include "tables/RefDataMgr.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <string>

namespace {

using namespace sp;

constexpr double WARM_UP_SECONDS = 60;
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

void BM_MaxedParkFrame(benchmark::State& state) {
    MaxedPark park;
    // Steady state: the queues have filled and every slide runs.
    park.Host().StepFrames(FramesFor(WARM_UP_SECONDS));
    double visitorFrames = 0;
    for (auto _ : state) {
        park.Host().Step();
        visitorFrames += CustomerMgr::Instance().ActiveVisitors();
    }
    state.counters["visitors"] = benchmark::Counter(visitorFrames / static_cast<double>(state.iterations()));
    // Seconds per visitor per frame (printed with an SI prefix: "n" is nanoseconds).
    state.counters["per_visitor"] = benchmark::Counter(visitorFrames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetLabel("one game frame (1/30 s) of seven maxed parks");
}
BENCHMARK(BM_MaxedParkFrame)->Unit(benchmark::kMicrosecond);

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
