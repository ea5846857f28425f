#pragma once

#include "app/simulate/Simulation.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace sp {

// The files a simulation leaves in its folder.
namespace SimulationOutput {

constexpr const char* TIMELINE = "timeline.csv";
constexpr const char* SUMMARY = "summary.json";
constexpr const char* CHART_SVG = "progress.svg";
constexpr const char* CHART_PNG = "progress.png";

std::string TimelineCsv(const SimulationResult& result);
// The timeline back from its file; nullopt for a file this program did not write.
std::optional<std::vector<SimulationSample>> ParseTimelineCsv(const std::string& text);
nlohmann::json Summary(const SimulationResult& result);
// Level and income per hour over game time, world unlocks marked, one line per run; the runs
// need only their strategy, timeline and world hours.
bool WriteCharts(const std::vector<SimulationResult>& runs, const std::filesystem::path& dir, std::string* error);
// All four files; false with the reason when one cannot be written.
bool WriteAll(const SimulationResult& result, const std::filesystem::path& dir, std::string* error);

}  // namespace SimulationOutput

}  // namespace sp
