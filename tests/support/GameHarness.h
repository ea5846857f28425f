#pragma once

#include "app/GameHost.h"
#include "platform/headless/ScriptedAdService.h"
#include "platform/services/EventJournal.h"
#include "platform/services/NotificationService.h"
#include "platform/log/Log.h"
#include "platform/scene/Node.h"
#include "platform/store/MemoryStore.h"
#include "support/BusSpy.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace sp {

// Boots the whole game headless for a test: a memory store (optionally pre-seeded), a fixed clock
// and time zone, a seeded random source, a bus spy and captured log lines. Every harness starts as
// a new process and leaves the process reset (test::ResetProcess); Restart ends only the run.
class GameHarness {
public:
    using SavedValues = std::vector<std::pair<std::string, StoreValue>>;

    struct Options {
        // A player whose save already holds these keys (levels, unlocked worlds, tutorial steps).
        static Options WithSaved(SavedValues values) {
            Options options;
            options.savedValues = std::move(values);
            return options;
        }

        // 2026-03-02 10:00:00 UTC, a Monday.
        std::int64_t now = 1772445600;
        std::string timeZone = "UTC";
        std::uint64_t seed = 1;
        SavedValues savedValues;
        // How the advertising service answers, and after how many frames.
        AdScript ads = AdScript::Ready;
        int adLatencyFrames = 0;
    };

    GameHarness();
    explicit GameHarness(Options options);
    ~GameHarness();
    GameHarness(const GameHarness&) = delete;
    GameHarness& operator=(const GameHarness&) = delete;

    // Starts the game and runs frames until start-up has finished.
    void Boot();
    // Ends the run as closing the application does, then starts a new run on the same store.
    void Restart();

    void Tick(int frames = 1);
    // Runs frames at the fixed step for this many game seconds (at time scale 1).
    void AdvanceSeconds(double seconds);
    void Pause(bool paused);
    void Focus(bool focused);

    // Interface: a control by its path under a window's root ("BtnTicket", "top/TxtLevel").
    // Taps the middle of the control on the screen through the player's press route; true when
    // the tap reached that control (nothing in front of it caught it). False too when the window
    // is not open, the path does not exist or the control is hidden.
    bool Press(const std::string& window, const std::string& path);
    // The steps of a held press: down on the middle of a control (true as for Press), moved to a
    // screen point while held, and released where it is.
    bool PressDown(const std::string& window, const std::string& path);
    void MovePress(const Vec2& screen);
    void Release();
    // What the text control at the path shows ("" when there is none).
    std::string TextOf(const std::string& window, const std::string& path);
    // Whether the node is shown: it exists and it and every node above it are active.
    bool IsShown(const std::string& window, const std::string& path);
    // The node at the path under an open window, or nullptr.
    Node* UiNode(const std::string& window, const std::string& path);

    MemoryStore& Store() { return *store; }
    LogCapture& Logs() { return logs; }
    BusSpy& Bus() { return bus; }
    GameHost& Host() { return *host; }
    ScriptedAdService& Ads() { return *adService; }
    // The run's app events and statistics reports, and its reminders.
    EventJournal& Events() { return *events; }
    RecordingNotificationService& Reminders() { return *reminders; }
    const Options& Settings() const { return options; }

private:
    void StartHost();
    void StopHost();

    Options options;
    std::unique_ptr<MemoryStore> store;
    std::unique_ptr<ScriptedAdService> adService;
    std::unique_ptr<EventJournal> events;
    std::unique_ptr<RecordingNotificationService> reminders;
    std::unique_ptr<GameHost> host;
    LogCapture logs;
    BusSpy bus;
    Vec2 pressAt;
};

}  // namespace sp
