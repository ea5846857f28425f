// The cost of drawing one picture of a full park (every world and item at its top, steady
// state) with the interface over it, on the offscreen software renderer. Target: 8 ms or less.
#include "app/DesktopSession.h"
#include "app/GameHost.h"
#include "app/MaxedPreset.h"
#include "app/ResourceSetup.h"
#include "platform/loop/FrameLoop.h"
#include "platform/sdl/Offscreen.h"
#include "platform/sdl/SceneRenderer.h"
#include "platform/store/MemoryStore.h"

#include <benchmark/benchmark.h>

#include <iostream>
#include <memory>

namespace {

using namespace sp;

// One game for the whole program: the benchmark body runs several times and a game starts once.
struct FullPark {
    std::unique_ptr<Offscreen> offscreen;
    MemoryStore store;
    std::unique_ptr<GameHost> host;
    std::unique_ptr<SceneRenderer> scene;
    std::string error;

    FullPark() {
        if (!SetUpResources(std::nullopt, std::cerr)) {
            error = "no resources";
            return;
        }
        offscreen = Offscreen::Create(540, 960, error);
        if (!offscreen) return;
        ApplyMaxedPreset(store);
        DesktopSession::ApplyScreenSize(offscreen->FullViewport());
        host = std::make_unique<GameHost>(store);
        host->Boot();
        // Long enough for the queues, the lift and the slides to fill up.
        host->StepFrames(static_cast<std::int64_t>(60 / FrameLoop::STEP_SECONDS));
        scene = std::make_unique<SceneRenderer>(offscreen->Renderer());
    }
};

void BM_DrawMaxedPark(benchmark::State& state) {
    static FullPark park;
    if (!park.scene) {
        state.SkipWithError(park.error.c_str());
        return;
    }
    const Viewport viewport = park.offscreen->FullViewport();
    const ParkFrame frame = DesktopSession::CurrentParkFrame();
    for (auto _ : state) {
        park.scene->Draw(frame, viewport);
        benchmark::ClobberMemory();
    }
    state.counters["triangles"] = static_cast<double>(park.scene->Park().LastTriangles());
}
BENCHMARK(BM_DrawMaxedPark)->Unit(benchmark::kMillisecond);

}  // namespace
