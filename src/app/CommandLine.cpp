#include "app/CommandLine.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cmath>

namespace sp {

namespace {

// Takes "--save PATH" or "--save=PATH" out of the save editor's words.
std::optional<std::string> ExtractSavePath(std::vector<std::string>& words, std::ostream& err, bool& bad) {
    std::optional<std::string> path;
    for (auto it = words.begin(); it != words.end();) {
        if (*it == "--save") {
            if (it + 1 == words.end()) {
                err << "splashpark: --save needs a file path\n";
                bad = true;
                return std::nullopt;
            }
            path = *(it + 1);
            it = words.erase(it, it + 2);
        } else if (it->rfind("--save=", 0) == 0) {
            path = it->substr(7);
            it = words.erase(it);
        } else {
            ++it;
        }
    }
    return path;
}

}  // namespace

ParseResult ParseCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    ParseResult result;
    AppOptions& options = result.options;

    if (!args.empty() && args.front() == "save") {
        std::vector<std::string> words(args.begin() + 1, args.end());
        bool bad = false;
        if (auto path = ExtractSavePath(words, err, bad)) options.savePath = *path;
        if (bad) {
            result.exitCode = 2;
            return result;
        }
        options.saveCommand = std::move(words);
        return result;
    }

    CLI::App app{"Splash Park: an idle water-park management game", "splashpark"};
    app.footer(
        "Save editor:\n"
        "  splashpark save list [--save PATH]\n"
        "  splashpark save get KEY [--save PATH]\n"
        "  splashpark save set (--int|--float|--text) KEY VALUE [--save PATH]\n"
        "  splashpark save delete-all [--save PATH]\n"
        "  splashpark save restore [N] [--save PATH]   (list the backups, or put backup N in the save's place)");
    app.add_flag("--headless", options.headless, "Run the game without a window and print a JSON report");
    std::string screenshot;
    app.add_option("--screenshot", screenshot,
                   "Run --seconds of game time without a window, then write one picture of the game to this PNG file");
    app.add_option("--seconds", options.seconds, "Game seconds a headless run or a screenshot run lasts")
        ->check(CLI::Validator(
            [](std::string& text) {
                double value = 0;
                const bool ok = CLI::detail::lexical_cast(text, value) && std::isfinite(value) && value >= 0;
                return ok ? std::string{} : "must be a finite number of seconds, 0 or more, not " + text;
            },
            "SECONDS"));
    std::string savePath;
    app.add_option("--save", savePath, "Save file (default: $XDG_DATA_HOME/splashpark/save.db)");
    std::string resourcesDir;
    app.add_option("--resources", resourcesDir, "Folder of the game's resource files")->check(CLI::ExistingDirectory);
    std::string language;
    app.add_option("--lang", language, "Language of this run instead of the device's: en or zh")
        ->check(CLI::IsMember({"en", "zh"}));
    std::int64_t now = 0;
    auto* nowOption = app.add_option("--now", now, "Start the run's clock at this Unix time (seconds)");
    std::string timeZone;
    app.add_option("--tz", timeZone, "Time zone of this run, an IANA name such as Europe/Berlin");
    std::string preset;
    app.add_option("--preset", preset, "Start from a prepared player instead of the save: maxed (every world and item at its top)")
        ->check(CLI::IsMember({"maxed"}));
    int world = -1;
    auto* worldOption = app.add_option("--world", world, "Make this world current, if it is unlocked (0 to 6)")
        ->check(CLI::Range(0, 6));
    app.add_flag("--verbose", options.verbose, "Log every level to stderr, not only warnings and errors");

    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        out << app.help();
        result.exitCode = 0;
        return result;
    } catch (const CLI::ParseError& e) {
        err << "splashpark: " << e.what() << "\n";
        result.exitCode = 2;
        return result;
    }
    if (!savePath.empty()) options.savePath = savePath;
    if (!screenshot.empty()) options.screenshot = screenshot;
    if (!resourcesDir.empty()) options.resourcesDir = resourcesDir;
    if (!language.empty()) options.language = language;
    if (nowOption->count() > 0) options.now = now;
    if (!timeZone.empty()) options.timeZone = timeZone;
    if (!preset.empty()) options.preset = preset;
    if (worldOption->count() > 0) options.world = world;
    return result;
}

}  // namespace sp
