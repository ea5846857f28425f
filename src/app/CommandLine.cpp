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

std::optional<AppOptions::AdPreview> ParseAdPreview(std::string_view text) {
    const std::size_t at = text.rfind('@');
    if (at == std::string_view::npos) return std::nullopt;
    AppOptions::AdPreview preview;
    const std::string_view kind = text.substr(0, at);
    if (kind == "rewarded") preview.format = AdFormat::Rewarded;
    else if (kind == "interstitial") preview.format = AdFormat::Interstitial;
    else return std::nullopt;
    const std::string seconds(text.substr(at + 1));
    if (seconds.empty() || !CLI::detail::lexical_cast(seconds, preview.seconds) || !std::isfinite(preview.seconds) ||
        preview.seconds < 0)
        return std::nullopt;
    return preview;
}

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
        "  splashpark save delete-all [--save PATH]");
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
    std::string ads;
    app.add_option("--ads", ads,
                   "Scripted advertisements: ready (always loaded), none (never load), fail (every load fails), "
                   "no-reward (videos close before their reward); or house, the desktop's own cards (the "
                   "default with a window)")
        ->check(CLI::IsMember({"ready", "none", "fail", "no-reward", "house"}));
    std::string showAd;
    app.add_option("--show-ad", showAd,
                   "In a screenshot run with --ads house, open a house card of its own at this game time: "
                   "rewarded@SECONDS or interstitial@SECONDS (the game grants nothing for it)")
        ->type_name("KIND@SECONDS")
        ->check(CLI::Validator(
            [](std::string& text) {
                return ParseAdPreview(text) ? std::string{}
                                            : "must be rewarded@SECONDS or interstitial@SECONDS with SECONDS a "
                                              "finite number, 0 or more, not " + text;
            },
            ""));
    std::vector<std::string> presses;
    app.add_option("--press", presses,
                   "Press a control at this game time in a headless or screenshot run: WINDOW:PATH@SECONDS, "
                   "such as MainWindow:BtnTicket@5 (repeatable)")
        ->allow_extra_args(false)
        ->type_name("WINDOW:PATH@SECONDS")
        ->check(CLI::Validator(
            [](std::string& text) {
                return ScriptedPress::Parse(text) ? std::string{}
                                                  : "must be WINDOW:PATH@SECONDS with SECONDS a finite number, 0 "
                                                    "or more, not " + text;
            },
            ""));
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
    if (ads == "house") options.houseAdsAsked = true;
    else if (!ads.empty()) options.ads = ParseAdScript(ads);
    if (!showAd.empty()) options.showAd = ParseAdPreview(showAd);
    for (const std::string& text : presses) options.presses.push_back(*ScriptedPress::Parse(text));
    // A window is played by hand; a script of presses needs a run that keeps its own time.
    if (!options.presses.empty() && !options.headless && !options.screenshot) {
        err << "splashpark: --press needs --headless or --screenshot\n";
        result.exitCode = 2;
    }
    // House cards are drawn; a run without pictures has nobody to close them.
    if (options.houseAdsAsked && options.headless) {
        err << "splashpark: --ads house needs a window or --screenshot\n";
        result.exitCode = 2;
    }
    if (options.showAd && !(options.screenshot && options.houseAdsAsked)) {
        err << "splashpark: --show-ad needs --screenshot and --ads house\n";
        result.exitCode = 2;
    }
    return result;
}

}  // namespace sp
