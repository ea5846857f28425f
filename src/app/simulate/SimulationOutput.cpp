/*
 * Turns a simulation result into a CSV timeline, a JSON summary and charts. The two text files are
 * built in memory and written here, while drawing is left to a module opened on the first chart.
 * CSV_HEADER ties TimelineCsv to ParseTimelineCsv: text with any other first line is refused.
 * Failures come back as false, with the reason in `error` when the caller passed one.
 */
#include "app/simulate/SimulationOutput.h"

#include "app/ModuleLoader.h"
#include "app/simulate/SimulationChart.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace sp::SimulationOutput {

namespace {

// The field order here is repeated in TimelineCsv's format string and in ParseTimelineCsv's reads,
// so the three must change together.
constexpr const char* CSV_HEADER =
    "hours,level,gold,income_per_hour,world,worlds_unlocked,purchases,boosts_running";

// The stream is closed before it is tested because buffered text may reach the disk only then, and
// a failure there would otherwise be missed.
bool WriteText(const std::filesystem::path& file, const std::string& text, std::string* error) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (out) return true;
    if (error) *error = "cannot write " + file.string();
    return false;
}

// Keys of a JSON object must be text; levels and worlds are numbered.
nlohmann::json HoursByNumber(const std::map<int, double>& hours) {
    // Starting from an object makes an empty map print as {} instead of null. Keys sort as text,
    // so "10" comes before "2".
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [number, h] : hours) out[std::to_string(number)] = h;
    return out;
}

}  // namespace

// Gold and income keep six significant digits: 1234567 is written as 1.23457e+06, so parsing the
// text back gives rounded values.
std::string TimelineCsv(const SimulationResult& result) {
    std::string out = std::string(CSV_HEADER) + "\n";
    for (const auto& s : result.timeline)
        out += fmt::format("{:.4f},{},{:.6g},{:.6g},{},{},{},{}\n", s.hours, s.level, s.gold, s.incomePerHour, s.world,
                           s.worldsUnlocked, s.purchases, s.boostsRunning);
    return out;
}

std::optional<std::vector<SimulationSample>> ParseTimelineCsv(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    if (!std::getline(in, line) || line != CSV_HEADER) return std::nullopt;
    std::vector<SimulationSample> rows;
    // One row that fails to parse, a blank one included, rejects the whole text; a header alone
    // gives an empty list.
    while (std::getline(in, line)) {
        SimulationSample s;
        char c[7];
        std::istringstream fields(line);
        if (!(fields >> s.hours >> c[0] >> s.level >> c[1] >> s.gold >> c[2] >> s.incomePerHour >> c[3] >> s.world >>
              c[4] >> s.worldsUnlocked >> c[5] >> s.purchases >> c[6] >> s.boostsRunning))
            return std::nullopt;
        rows.push_back(s);
    }
    return rows;
}

nlohmann::json Summary(const SimulationResult& result) {
    nlohmann::json returns = nlohmann::json::array();
    for (const auto& r : result.returns) returns.push_back({{"away_seconds", r.awaySeconds}, {"gold", r.gold}});
    // With no samples, the "final" block is still written, from a default sample.
    const SimulationSample last = result.timeline.empty() ? SimulationSample{} : result.timeline.back();
    return {{"strategy", result.strategy},
            {"seed", result.seed},
            {"hours", result.hours},
            {"frames", result.frames},
            {"final", {{"level", last.level}, {"gold", last.gold}, {"income_per_hour", last.incomePerHour},
                       {"world", last.world}, {"worlds_unlocked", last.worldsUnlocked}}},
            {"hours_to_level", HoursByNumber(result.levelHours)},
            {"hours_to_world", HoursByNumber(result.worldHours)},
            {"gold_earned", result.goldEarned},
            {"gold_spent", result.goldSpent},
            {"videos_watched", result.videosWatched},
            {"purchases_by_kind", result.purchasesByKind},
            {"offline", {{"collections", result.offlineCollections}, {"gold", result.offlineGold}, {"returns", returns}}}};
}

bool WriteCharts(const std::vector<SimulationResult>& runs, const std::filesystem::path& dir, std::string* error) {
    // Opened on the first chart only, so no other run of the program loads cairo.
    std::string loadError;
    // Runs once per process, so a failed load is not tried again. Only that first call fills
    // loadError; later calls report the general message below.
    static const auto* chart = static_cast<const SimulationChart*>(
        ModuleLoader::Open(ModuleLoader::Candidates(SimulationChart::MODULE_FILE), SimulationChart::ENTRY_SYMBOL,
                           "the chart drawing", SimulationChart::Fits, loadError));
    if (!chart) {
        if (error) *error = loadError.empty() ? "the chart drawing could not be loaded" : loadError;
        return false;
    }
    return chart->write(runs, dir, error);
}

// Stops at the first failure, leaving the files already written in place.
bool WriteAll(const SimulationResult& result, const std::filesystem::path& dir, std::string* error) {
    return WriteText(dir / TIMELINE, TimelineCsv(result), error) &&
           WriteText(dir / SUMMARY, Summary(result).dump(2) + "\n", error) && WriteCharts({result}, dir, error);
}

}  // namespace sp::SimulationOutput
