// Wall time of the balance simulator: 24 game hours of the greedy bot on a fresh save, the
// figure a designer waits for. The target is at most 60 s on the development machine.
#include "app/simulate/Simulation.h"
#include "app/simulate/Strategy.h"
#include "core/SingletonRegistry.h"
#include "platform/assets/Resources.h"
#include "platform/config/Settings.h"
#include "platform/headless/ScriptedAdService.h"
#include "platform/loop/Time.h"
#include "platform/scene/Scene.h"
#include "platform/store/MemoryStore.h"
#include "tables/RefDataMgr.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

using namespace sp;

void BM_SimulateGreedy(benchmark::State& state) {
    const double hours = static_cast<double>(state.range(0));
    Resources::SetRoot(SP_SOURCE_DIR "/resources");
    Settings::Load(SP_SOURCE_DIR "/resources/settings.json", std::nullopt);
    ScriptedAdService ads(AdScript::Ready);
    AdService::Set(&ads);
    double wall = 0;
    for (auto _ : state) {
        MemoryStore store;
        auto strategy = MakeStrategy("greedy");
        const auto started = std::chrono::steady_clock::now();
        const SimulationResult result = Simulation(store, *strategy, hours, 1).Run();
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        benchmark::DoNotOptimize(result.frames);
        state.PauseTiming();
        SingletonRegistry::ResetAll();
        RefDataMgr::ClearTables();
        Time::Reset();
        state.ResumeTiming();
    }
    AdService::Set(nullptr);
    const double runs = static_cast<double>(state.iterations());
    state.counters["wall_seconds"] = wall / runs;
    state.counters["times_real_time"] = hours * 3600.0 * runs / wall;
}
BENCHMARK(BM_SimulateGreedy)->Arg(24)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
