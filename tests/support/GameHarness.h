#pragma once

#include "app/GameHost.h"
#include "platform/log/Log.h"
#include "platform/store/MemoryStore.h"
#include "support/BusSpy.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace sp {

// Boots the whole game headless for a test: a memory store (optionally pre-seeded), a fixed clock
// and time zone, a seeded random source, a bus spy and captured log lines. Every harness starts a
// fresh run and ends it completely, so tests never see each other's singletons.
class GameHarness {
public:
    struct Options {
        // 2026-03-02 10:00:00 UTC, a Monday.
        std::int64_t now = 1772445600;
        std::string timeZone = "UTC";
        std::uint64_t seed = 1;
        std::vector<std::pair<std::string, StoreValue>> savedValues;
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

    MemoryStore& Store() { return *store; }
    LogCapture& Logs() { return logs; }
    BusSpy& Bus() { return bus; }
    GameHost& Host() { return *host; }
    const Options& Settings() const { return options; }

private:
    void ResetWorld();
    void StartRun();
    void EndRun();

    Options options;
    std::unique_ptr<MemoryStore> store;
    std::unique_ptr<GameHost> host;
    LogCapture logs;
    BusSpy bus;
};

}  // namespace sp
