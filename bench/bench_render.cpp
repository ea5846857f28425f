// The cost of drawing one picture of a full park (every world and item at its top, steady
// state) with the interface over it, on the offscreen software renderer. Targets: a steady draw
// 3 ms or less with at most 100 allocations; the one cold draw a screenshot run makes 8 ms or less.
#include "app/DesktopSession.h"
#include "app/GameHost.h"
#include "app/MaxedPreset.h"
#include "app/ResourceSetup.h"
#include "platform/loop/FrameLoop.h"
#include "platform/sdl/Offscreen.h"
#include "platform/sdl/SceneRenderer.h"
#include "platform/store/MemoryStore.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>

#include <atomic>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <new>

namespace {
// Every allocation of the program, so a benchmark can report how many its body makes.
std::atomic<std::uint64_t> allocations{0};
}  // namespace

// The replacements pair malloc with free; the compiler cannot see that new and delete are both
// replaced and warns of a mismatch.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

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

FullPark& TheFullPark() {
    static FullPark park;
    return park;
}

void BM_DrawMaxedPark(benchmark::State& state) {
    FullPark& park = TheFullPark();
    if (!park.scene) {
        state.SkipWithError(park.error.c_str());
        return;
    }
    const Viewport viewport = park.offscreen->FullViewport();
    const ParkFrame frame = DesktopSession::CurrentParkFrame();
    // The first draw fills the caches; the steady state is what is measured.
    park.scene->Draw(frame, viewport);
    const std::uint64_t before = allocations.load();
    for (auto _ : state) {
        park.scene->Draw(frame, viewport);
        benchmark::ClobberMemory();
    }
    state.counters["triangles"] = static_cast<double>(park.scene->Park().LastTriangles());
    state.counters["allocations"] =
        static_cast<double>(allocations.load() - before) / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
}
BENCHMARK(BM_DrawMaxedPark)->Unit(benchmark::kMillisecond);

// What a screenshot run draws: one picture with a new renderer, its caches empty.
void BM_DrawColdScreenshot(benchmark::State& state) {
    FullPark& park = TheFullPark();
    if (!park.scene) {
        state.SkipWithError(park.error.c_str());
        return;
    }
    const Viewport viewport = park.offscreen->FullViewport();
    const ParkFrame frame = DesktopSession::CurrentParkFrame();
    for (auto _ : state) {
        SceneRenderer cold(park.offscreen->Renderer());
        cold.Draw(frame, viewport);
        SDL_RenderFlush(park.offscreen->Renderer());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DrawColdScreenshot)->Unit(benchmark::kMillisecond);

}  // namespace
