#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <filesystem>
#include <optional>

namespace sp {

struct RunStats {
    double seconds = 0;
    std::int64_t frames = 0;
    double wallSeconds = 0;
    // Scripted presses that reached their control, and those that did not.
    int pressesHit = 0;
    int pressesMissed = 0;
    // Whether the run keeps an event log, and its file when it writes one.
    bool analytics = true;
    std::optional<std::filesystem::path> eventsFile;
};

// The JSON report of a headless run: the run itself, then what the game holds at its end.
nlohmann::json BuildHeadlessReport(const RunStats& stats);

}  // namespace sp
