#pragma once

#include "app/simulate/Simulation.h"

#include <filesystem>
#include <string>
#include <vector>

namespace sp {

// What the chart module hands the program: the progress charts of simulations, drawn with cairo.
// Only a simulation opens the module, so no other run loads cairo and the libraries it brings.
struct SimulationChart {
    static constexpr const char* MODULE_FILE = "splashpark-charts.so";
    static constexpr const char* ENTRY_SYMBOL = "splashpark_simulation_chart";
    // Raised whenever this struct or the results it is given change shape.
    static constexpr int INTERFACE_VERSION = 1;

    int interfaceVersion = INTERFACE_VERSION;
    // progress.svg and progress.png in `dir` (SimulationOutput::WriteCharts).
    bool (*write)(const std::vector<SimulationResult>& runs, const std::filesystem::path& dir,
                  std::string* error) = nullptr;

    static bool Fits(const void* handed) {
        const auto* chart = static_cast<const SimulationChart*>(handed);
        return chart->interfaceVersion == INTERFACE_VERSION && chart->write;
    }
};

}  // namespace sp
