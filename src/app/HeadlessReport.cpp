#include "app/HeadlessReport.h"

namespace sp {

nlohmann::json BuildHeadlessReport(const RunStats& stats) {
    nlohmann::json report;
    report["seconds"] = stats.seconds;
    report["frames"] = stats.frames;
    report["wall_seconds"] = stats.wallSeconds;
    return report;
}

}  // namespace sp
