#pragma once

#include "platform/headless/ScriptedAdService.h"
#include "app/ScriptedPresses.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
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
    // "--ads house": the house advertisements, in a screenshot run too.
    bool houseAdsAsked = false;
    // The event log's file instead of $XDG_STATE_HOME/splashpark/events.jsonl; a headless run
    // writes one only when this is given.
    std::optional<std::filesystem::path> eventsFile;
    // No event log and no statistics reports at all.
    bool noAnalytics = false;
    // A house advertisement a screenshot run opens on its own at a moment of game time, so its
    // picture can show one; it is not asked for by the game, which grants nothing for it.
    struct AdPreview {
        AdFormat format = AdFormat::Rewarded;
        double seconds = 0;
    };
    std::optional<AdPreview> showAd;

    // Whether this run shows the house advertisements rather than scripted answers.
    bool HouseAds() const { return houseAdsAsked || (!ads && !headless && !screenshot); }
    // The presses a headless or screenshot run makes, by their time (as given when times tie).
    std::vector<ScriptedPress> presses;
    // Set when the first word is "save": the editor's own words, with --save taken out.
    std::optional<std::vector<std::string>> saveCommand;
    // Set when the first word is "template": its own words, with --resources taken out.
    std::optional<std::vector<std::string>> templateCommand;
    // Set when the first word is "simulate": its own words, with --resources taken out.
    std::optional<std::vector<std::string>> simulateCommand;
};

struct ParseResult {
    AppOptions options;
    // Set when the program should stop at once with this status (after --help, or a bad flag).
    std::optional<int> exitCode;
};

// "rewarded@3" or "interstitial@2.5"; nullopt for anything else.
std::optional<AppOptions::AdPreview> ParseAdPreview(std::string_view text);

// "splashpark <version> (<commit>)", what --version prints.
std::string VersionLine();

// Parses the arguments after the program name. Help goes to `out`; a bad flag or value is one
// line on `err` naming it, with exit status 2.
ParseResult ParseCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace sp
