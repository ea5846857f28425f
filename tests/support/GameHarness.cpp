/*
 * Runs the whole game inside the test process, one frame at a time. The constructor resets process
 * state, then installs scripted services, a manual clock, a time zone and a seed; Boot makes a
 * host over the harness's store and steps it until launch reports that it is initialised. Queries
 * find controls through the window manager, while presses go through the host. PressDown,
 * MovePress and Release share one remembered screen point. Calls that step, pause or press use the
 * host directly, so Boot has to come first.
 */
#include "support/GameHarness.h"

#include "app/ScriptedPresses.h"
#include "core/Launch.h"
#include "platform/config/Settings.h"
#include "platform/device/Clock.h"
#include "platform/device/LocalTimeZone.h"
#include "platform/device/Random.h"
#include "platform/loop/FrameLoop.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/ProcessReset.h"
#include "ui/BaseWindow.h"
#include "ui/WindowMgr.h"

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
    // The reset clears the service pointers, clock, zone, seed and settings, so everything
    // installed below must come after it.
    test::ResetProcess();
    Settings::Load(SP_SOURCE_DIR "/resources/settings.json", std::nullopt);
    adService = std::make_unique<ScriptedAdService>(options.ads, options.adLatencyFrames);
    AdService::Set(adService.get());
    events = std::make_unique<EventJournal>();
    AppEventLog::Set(events.get());
    StatsService::Set(events.get());
    reminders = std::make_unique<RecordingNotificationService>();
    NotificationService::Set(reminders.get());
    Clock::UseManual(options.now);
    LocalTimeZone::Set(options.timeZone);
    Random::Seed(options.seed);
}

GameHarness::~GameHarness() {
    // The host shuts down while its services are still installed. The reset then clears the
    // service pointers before the members they point to are destroyed.
    StopHost();
    test::ResetProcess();
}

void GameHarness::StartHost() {
    host = std::make_unique<GameHost>(*store);
    // The spy is attached before Boot, so it is already in place for messages posted during
    // start-up.
    bus.Attach();
    host->Boot();
}

void GameHarness::StopHost() {
    // Lets a harness that was never booted be destroyed or restarted.
    if (!host) return;
    host->Shutdown();
    bus.Detach();
    host.reset();
}

void GameHarness::Boot() {
    if (!host) StartHost();
    for (int frame = 0; frame < MAX_BOOT_FRAMES; ++frame) {
        // The check comes before the step, so Boot on a game that is already up returns without
        // running a frame.
        if (host->GetLaunch()->Initialised()) return;
        host->Step();
    }
    throw std::runtime_error("the game did not finish starting up");
}

void GameHarness::Restart() {
    // A phone application is sent to the background before it is closed.
    if (host) host->SetPaused(true);
    StopHost();
    // EndRun, not ResetProcess: the services, clock, zone and random source from the constructor
    // must carry over into the next run, just as the store does.
    test::EndRun();
    Boot();
}

void GameHarness::Tick(int frames) { host->StepFrames(frames); }

void GameHarness::AdvanceSeconds(double seconds) {
    // Rounds to the nearest frame. Truncating would lose a frame whenever the division lands just
    // under a whole number, such as 59.9999 for 60.
    host->StepFrames(static_cast<std::int64_t>(std::llround(seconds / FrameLoop::STEP_SECONDS)));
}

void GameHarness::Pause(bool paused) { host->SetPaused(paused); }

void GameHarness::Focus(bool focused) { host->SetFocused(focused); }

Node* GameHarness::UiNode(const std::string& window, const std::string& path) {
    if (!WindowMgr::Instance().IsOpen(window)) return nullptr;
    BaseWindow* win = WindowMgr::Instance().GetWindow(window);
    return win ? win->GetNode()->Find(path) : nullptr;
}

bool GameHarness::Press(const std::string& window, const std::string& path) {
    return PressControl(*host, window, path).Reached();
}

bool GameHarness::PressDown(const std::string& window, const std::string& path) {
    Node* node = UiNode(window, path);
    // The middle of the control's rectangle, taken from local to canvas to screen coordinates. It
    // is kept so that a Release with no MovePress in between lifts at the point that was pressed.
    if (node) pressAt = Canvas::CanvasToScreen(RectTransform::LocalToCanvas(node).Apply(RectTransform::LocalRect(node).Center()));
    return PressControl(*host, window, path, PressHow::Hold).Reached();
}

void GameHarness::MovePress(const Vec2& screen) {
    pressAt = screen;
    host->PressMove(screen);
}

void GameHarness::Release() { host->PressUp(pressAt); }

std::string GameHarness::TextOf(const std::string& window, const std::string& path) {
    Node* node = UiNode(window, path);
    const Text* text = node ? node->GetComponent<Text>() : nullptr;
    return text ? text->GetText() : std::string{};
}

bool GameHarness::IsShown(const std::string& window, const std::string& path) {
    Node* node = UiNode(window, path);
    return node && node->ActiveInHierarchy();
}

}  // namespace sp
