#pragma once

#include "platform/headless/ScriptedAdService.h"
#include "app/ScriptedPresses.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace sp {

// What the command line asked of one run of the program.
struct AppOptions {
    bool headless = false;
    double seconds = 60.0;
    std::optional<std::filesystem::path> savePath;
    std::optional<std::filesystem::path> resourcesDir;
    bool verbose = false;
    // Set: run `seconds` of game time, draw one picture offscreen and write it here as PNG.
    std::optional<std::filesystem::path> screenshot;
    // "en" or "zh": overrides the device language for this run.
    std::optional<std::string> language;
    // The run's clock starts at this Unix time and then moves with game time.
    std::optional<std::int64_t> now;
    // IANA zone name ("Europe/Berlin") whose calendar the day rules follow in this run.
    std::optional<std::string> timeZone;
    // "maxed": every world unlocked and every park item at its maximum; a real save is touched only
    // when --save names one.
    std::optional<std::string> preset;
    // The world to make current once the game has started, if it is unlocked.
    std::optional<int> world;
    // How a scripted advertising service answers; unset, a window shows the house ads and a run
    // without one answers as `Ready`.
    std::optional<AdScript> ads;
    // The presses a headless or screenshot run makes, by their time (as given when times tie).
    std::vector<ScriptedPress> presses;
    // Set when the first word is "save": the editor's own words, with --save taken out.
    std::optional<std::vector<std::string>> saveCommand;
    // Set when the first word is "template": its own words, with --resources taken out.
    std::optional<std::vector<std::string>> templateCommand;
};

struct ParseResult {
    AppOptions options;
    // Set when the program should stop at once with this status (after --help, or a bad flag).
    std::optional<int> exitCode;
};

// Parses the arguments after the program name. Help goes to `out`; a bad flag or value is one
// line on `err` naming it, with exit status 2.
ParseResult ParseCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace sp
