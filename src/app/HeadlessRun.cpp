/*
 * Plays a whole game session without a window: picks a store, boots a GameHost on it, runs the
 * asked number of fixed frames with scripted presses, closes the game and prints the report. The
 * store outlives the host, and the exit status is taken from it last, after the final writes.
 */
#include "app/HeadlessRun.h"

#include "app/AnalyticsSetup.h"
#include "app/GameHost.h"
#include "app/HeadlessReport.h"
#include "app/MaxedPreset.h"
#include "app/SaveLocation.h"
#include "app/ScriptedPresses.h"
#include "core/Launch.h"
#include "platform/loop/FrameLoop.h"
#include "platform/loop/StopSignal.h"
#include "platform/scene/Scene.h"
#include "platform/store/MemoryStore.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cmath>

namespace sp {

// A failed write wins over a stop signal, so an interrupted run whose save was lost returns 1.
// Otherwise SIGTERM (15) gives 143 and SIGINT (2) gives 130.
int EndStatus(const KeyValueStore& store, std::ostream& err) {
    if (const auto error = store.WriteError()) {
        err << "splashpark: the save could not be written (" << *error
            << "); what changed since the last successful write is lost\n";
        return 1;
    }
    return StopSignal::Requested() ? 128 + StopSignal::Number() : 0;
}

int RunHeadless(const AppOptions& options, std::ostream& out, std::ostream& err) {
    // A preset run leaves the player's real save alone unless --save names a file for it.
    std::unique_ptr<KeyValueStore> store;
    if (options.preset && !options.savePath) {
        store = std::make_unique<MemoryStore>();
    } else {
        store = OpenSaveStore(options.savePath, err);
    }
    if (!store) return 1;
    if (options.preset) ApplyMaxedPreset(*store);

    const auto started = std::chrono::steady_clock::now();
    // Rounded, not truncated: a quotient of 59.9999 from inexact division must still give 60
    // frames.
    const auto frames = static_cast<std::int64_t>(std::llround(options.seconds / FrameLoop::STEP_SECONDS));
    {
        GameHost host(*store);
        host.Boot();
        ScriptedPresses presses(options.presses);
        // Start-up frames count toward the total: with 600 asked and the game initialised after 2,
        // the later call gets 598.
        std::int64_t ran = 0;
        for (; ran < frames && !host.GetLaunch()->Initialised() && !StopSignal::Requested(); ++ran)
            presses.RunFrames(host, 1);
        // A phone application gains focus once it has started: that return offers the offline gold.
        if (host.GetLaunch()->Initialised()) host.SetFocused(true);
        // The result is ignored: a locked or unknown world leaves the run in its current one.
        if (options.world) host.ChooseWorld(*options.world);
        presses.RunFrames(host, frames - ran);
        presses.Finish(host);
        // End the way a phone application is sent to the background and then closed.
        host.SetPaused(true);
        // The pause already made a backup at this frame count, so this one flushes again but adds
        // no second backup.
        host.Shutdown();

        RunStats stats;
        // The asked time, even when a signal ended the run early; the frame count shows what
        // really ran.
        stats.seconds = options.seconds;
        stats.frames = host.Frames();
        stats.pressesHit = presses.Hit();
        stats.pressesMissed = presses.Missed();
        stats.analytics = AnalyticsEnabled(options);
        if (stats.analytics) stats.eventsFile = options.eventsFile;
        stats.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        out << BuildHeadlessReport(stats).dump(2) << "\n";
    }
    // The host is gone by now; its destructor detached the store from LocalSave.
    Scene::Get().Reset();
    return EndStatus(*store, err);
}

}  // namespace sp
