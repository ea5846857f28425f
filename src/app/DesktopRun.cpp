#include "app/DesktopRun.h"

#include "app/DesktopSession.h"
#include "app/DesktopWindowMemory.h"
#include "app/GameHost.h"
#include "app/HeadlessRun.h"
#include "app/HouseAds.h"
#include "app/MaxedPreset.h"
#include "app/SaveLocation.h"
#include "app/ScriptedPresses.h"
#include "core/SoundMgr.h"
#include "platform/audio/AudioBackend.h"
#include "platform/config/Settings.h"
#include "platform/desktop/FeedbackPageRating.h"
#include "platform/device/Vibration.h"
#include "platform/loop/FrameLoop.h"
#include "platform/scene/Scene.h"
#include "platform/services/DesktopNotificationService.h"
#include "platform/store/MemoryStore.h"
#include "platform/sdl/ControllerRumble.h"
#include "platform/sdl/FontLibrary.h"
#include "platform/sdl/Offscreen.h"
#include "platform/sdl/Screenshot.h"
#include "platform/sdl/SdlAudio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <thread>

namespace sp {

namespace {
constexpr const char* MUSIC = "Bgm";

// A preset run leaves the player's real save alone unless --save names a file for it.
std::unique_ptr<KeyValueStore> OpenStore(const AppOptions& options, std::ostream& err) {
    std::unique_ptr<KeyValueStore> store;
    if (options.preset && !options.savePath) store = std::make_unique<MemoryStore>();
    else store = OpenSaveStore(options.savePath, err);
    if (store && options.preset) ApplyMaxedPreset(*store);
    return store;
}

// Reminders through the desktop's notification service and its user service manager.
std::unique_ptr<DesktopNotificationService> MakeReminders() {
    DesktopNotificationService::Options options;
    options.scheduleCommand =
        DesktopNotificationService::SplitCommand(Settings::Text("notifications.schedule_command", "systemd-run --user"));
    options.cancelCommand =
        DesktopNotificationService::SplitCommand(Settings::Text("notifications.cancel_command", "systemctl --user stop"));
    options.handedOverFile = DesktopNotificationService::DefaultHandedOverFile();
    return std::make_unique<DesktopNotificationService>(options);
}

// An advertisement of the service's own, outside the game: shown as soon as it has loaded.
std::unique_ptr<AdObject> OpenPreview(AdService& service, AdFormat format) {
    std::unique_ptr<AdObject> ad = service.Create(format, "preview");
    AdObject* raw = ad.get();
    ad->SetListener([raw](const AdEvent& event) {
        if (event.kind == AdEventKind::Loaded) raw->Show();
    });
    ad->Load();
    return ad;
}
}  // namespace

int RunDesktop(const AppOptions& options, std::ostream& err) {
    // The fonts are looked up while the window opens and the game starts, not in the first frame.
    const std::jthread fontLookup = FontLibrary::LookUpAhead();
    std::string error;
    auto window = DesktopWindow::Open(RememberedWindow(), error);
    if (!window) {
        err << "splashpark: no display to open the game window on (" << error
            << "); use --headless to run without one\n";
        return 2;
    }
    auto store = OpenStore(options, err);
    if (!store) return 1;
    const auto reminders = MakeReminders();
    NotificationService::Set(reminders.get());
    // The interface and the park camera fit the screen from the start.
    DesktopSession::ApplyScreenSize(window->CurrentViewport());
    SdlAudio audio;
    AudioBackend::Set(&audio);
    // The phone's rating dialog and vibration in their desktop forms.
    const auto rating = FeedbackPageRating::FromSettings();
    RatingService::Set(rating.get());
    ControllerRumble rumble;
    VibrationDevice::Set(&rumble);
    {
        std::unique_ptr<HouseAds> houseAds;
        if (options.HouseAds()) houseAds = std::make_unique<HouseAds>();
        GameHost host(*store);
        if (houseAds) houseAds->Install(host);
        host.Boot();
        // The first frame starts the game; the music comes in once the sound player exists.
        host.Step();
        if (options.world) host.ChooseWorld(*options.world);
        SoundMgr::Instance().PlayBgMusic(MUSIC);
        DesktopSession session(host, window->Renderer());
        if (houseAds) session.Renderer().ShowHouseAds(&houseAds->Service());
        window->Run(session);
        RememberWindow(window->Geometry(), Settings::UserFile());
        host.Shutdown();
    }
    Scene::Get().Reset();
    VibrationDevice::Set(nullptr);
    RatingService::Set(nullptr);
    AudioBackend::Set(nullptr);
    NotificationService::Set(nullptr);
    return EndStatus(*store, err);
}

int RunScreenshot(const AppOptions& options, std::ostream& out, std::ostream& err) {
    // The fonts are looked up while the game runs up to the picture, not in its draw.
    const std::jthread fontLookup = FontLibrary::LookUpAhead();
    std::string error;
    // Drawn at twice the size and averaged down: the software renderer has no smooth edges.
    constexpr int SAMPLES = 2;
    auto offscreen = Offscreen::Create(WindowOptions{}.width * SAMPLES, WindowOptions{}.height * SAMPLES, error);
    if (!offscreen) {
        err << "splashpark: cannot draw offscreen: " << error << "\n";
        return 1;
    }
    auto store = OpenStore(options, err);
    if (!store) return 1;
    int status = 0;
    {
        const Viewport viewport = offscreen->FullViewport();
        DesktopSession::ApplyScreenSize(viewport);
        std::unique_ptr<HouseAds> houseAds;
        if (options.HouseAds()) houseAds = std::make_unique<HouseAds>();
        GameHost host(*store);
        if (houseAds) houseAds->Install(host);
        host.Boot();
        ScriptedPresses presses(options.presses);
        presses.RunFrames(host, 1);
        DesktopSession::ApplyScreenSize(viewport);
        if (options.world) host.ChooseWorld(*options.world);
        const std::int64_t frames = std::max<std::int64_t>(0, std::llround(options.seconds / FrameLoop::STEP_SECONDS) - 1);
        std::unique_ptr<AdObject> preview;
        if (options.showAd && houseAds) {
            const std::int64_t before = std::clamp<std::int64_t>(
                std::llround(options.showAd->seconds / FrameLoop::STEP_SECONDS) - 1, 0, frames);
            presses.RunFrames(host, before);
            preview = OpenPreview(houseAds->Service(), options.showAd->format);
            presses.RunFrames(host, frames - before);
        } else {
            presses.RunFrames(host, frames);
        }
        presses.Finish(host);
        SceneRenderer scene(offscreen->Renderer());
        if (houseAds) scene.ShowHouseAds(&houseAds->Service());
        SDL_SetRenderDrawColor(offscreen->Renderer(), 0, 0, 0, 255);
        SDL_RenderClear(offscreen->Renderer());
        scene.Draw(DesktopSession::CurrentParkFrame(), viewport);
        if (SaveScreenshot(offscreen->Renderer(), *options.screenshot, error, SAMPLES)) {
            out << options.screenshot->string() << "\n";
        } else {
            err << "splashpark: cannot write " << options.screenshot->string() << ": " << error << "\n";
            status = 1;
        }
        host.SetPaused(true);
        host.Shutdown();
    }
    Scene::Get().Reset();
    return status != 0 ? status : EndStatus(*store, err);
}

}  // namespace sp
