#include "support/GameHarness.h"

#include "core/Launch.h"
#include "core/SingletonRegistry.h"
#include "platform/assets/Resources.h"
#include "platform/device/Clock.h"
#include "platform/device/Device.h"
#include "platform/device/LocalTimeZone.h"
#include "platform/device/Random.h"
#include "platform/loop/FrameLoop.h"
#include "platform/loop/Time.h"
#include "platform/scene/Scene.h"
#include "tables/RefDataMgr.h"

#include <cmath>
#include <stdexcept>

namespace sp {

namespace {
// Start-up takes a frame or two; a run that has not finished by this many frames is broken.
constexpr int MAX_BOOT_FRAMES = 30;
}  // namespace

GameHarness::GameHarness() : GameHarness(Options{}) {}

GameHarness::GameHarness(Options options_) : options(std::move(options_)), store(std::make_unique<MemoryStore>()) {
    for (const auto& [key, value] : options.savedValues) store->Set(key, value);
    ResetWorld();
    Resources::SetRoot(SP_SOURCE_DIR "/resources");
    Clock::UseManual(options.now);
    LocalTimeZone::Set(options.timeZone);
    Random::Seed(options.seed);
}

GameHarness::~GameHarness() {
    EndRun();
    ResetWorld();
    Clock::UseSystem();
    LocalTimeZone::Set("");
}

void GameHarness::ResetWorld() {
    Scene::Get().Reset();
    SingletonRegistry::ResetAll();
    Time::Reset();
    Device::ResetOverrides();
    RefDataMgr::ClearTables();
}

void GameHarness::StartRun() {
    host = std::make_unique<GameHost>(*store);
    bus.Attach();
    host->Boot();
}

void GameHarness::EndRun() {
    if (!host) return;
    host->Shutdown();
    bus.Detach();
    host.reset();
}

void GameHarness::Boot() {
    if (!host) StartRun();
    for (int frame = 0; frame < MAX_BOOT_FRAMES; ++frame) {
        if (host->GetLaunch()->Initialised()) return;
        host->Step();
    }
    throw std::runtime_error("the game did not finish starting up");
}

void GameHarness::Restart() {
    // A phone application is sent to the background before it is closed.
    if (host) host->SetPaused(true);
    EndRun();
    ResetWorld();
    Boot();
}

void GameHarness::Tick(int frames) { host->StepFrames(frames); }

void GameHarness::AdvanceSeconds(double seconds) {
    host->StepFrames(static_cast<std::int64_t>(std::llround(seconds / FrameLoop::STEP_SECONDS)));
}

void GameHarness::Pause(bool paused) { host->SetPaused(paused); }

void GameHarness::Focus(bool focused) { host->SetFocused(focused); }

}  // namespace sp
