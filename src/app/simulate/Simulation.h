#pragma once

#include "platform/store/KeyValueStore.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace sp {

class Strategy;

// The state of the game at one moment of a simulation, as a row of the timeline.
struct SimulationSample {
    double hours = 0;
    int level = 0;
    double gold = 0;
    double incomePerHour = 0;
    int world = 0;
    int worldsUnlocked = 0;
    int purchases = 0;
    int boostsRunning = 0;
};

struct SimulationResult {
    std::string strategy;
    std::uint64_t seed = 0;
    double hours = 0;
    std::vector<SimulationSample> timeline;
    // Game hours from the start until each level was reached and each world unlocked.
    std::map<int, double> levelHours;
    std::map<int, double> worldHours;
    double goldEarned = 0;
    int videosWatched = 0;
    std::map<std::string, int> purchasesByKind;
    double goldSpent = 0;
    int offlineCollections = 0;
    double offlineGold = 0;
    // The time away before each offline collection and the gold it paid.
    struct Return {
        double awaySeconds = 0;
        double gold = 0;
    };
    std::vector<Return> returns;
    std::int64_t frames = 0;
};

// Plays `hours` of game time on the given store with the strategy's bot, through the whole game
// as a headless run hosts it. The manual clock starts at START_UNIX, so every run sees the same
// calendar; `progress` hears the fraction of game time done now and then.
class Simulation {
public:
    static constexpr std::int64_t START_UNIX = 1767225600;  // 2026-01-01 00:00 UTC
    static constexpr double SAMPLE_SECONDS = 60;

    Simulation(KeyValueStore& store, Strategy& strategy, double hours, std::uint64_t seed);
    void SetProgress(std::function<void(double done)> listener) { progress = std::move(listener); }
    SimulationResult Run();

private:
    KeyValueStore& store;
    Strategy& strategy;
    double hours;
    std::uint64_t seed;
    std::function<void(double)> progress;
};

}  // namespace sp
