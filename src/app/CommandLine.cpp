/*
 * Turns the program's arguments into AppOptions, with an exit code when the run must end at once.
 * A first word of save, template or simulate takes a short path that pulls out one flag and hands
 * on the remaining words. Other command lines go through CLI11, where validators check single
 * values as they are parsed. Values held in locals are copied to the options only after parsing
 * succeeds, and combinations are checked last. Help and version give exit code 0; bad usage gives
 * 2 and a message on err.
 */
#include "app/CommandLine.h"

#include "app/BuildInfo.h"

#include "platform/device/Clock.h"
#include "platform/device/TimeZoneDatabase.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <system_error>

namespace sp {

namespace {

// Ten game days: far more than any test or support run needs, and still a run that ends.
constexpr double MAX_SECONDS = 10 * 86400.0;

// A save file must go into a folder that exists: a mistyped --save would otherwise create folders
// and start a new game there.
std::string SaveFolderProblem(const std::string& path) {
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    std::error_code error;
    // A bare name such as "save.db" has no folder part and is accepted. With the error_code
    // overload a failed lookup counts as no folder instead of throwing.
    if (folder.empty() || std::filesystem::is_directory(folder, error)) return {};
    return "the folder " + folder.string() + " does not exist";
}

// Takes "FLAG VALUE" or "FLAG=VALUE" out of a subcommand's words.
std::optional<std::string> ExtractValue(std::vector<std::string>& words, const std::string& flag,
                                        const char* needs, std::ostream& err, bool& bad) {
    std::optional<std::string> value;
    // The flag may stand anywhere among the words: "set --save a.db K 1" yields "a.db" and leaves
    // "set K 1". If it is repeated, each occurrence is removed and the last value wins. Erasing
    // returns the next position, so only the last branch steps forward.
    for (auto it = words.begin(); it != words.end();) {
        if (*it == flag) {
            // A flag without a value also returns nullopt, just as an absent flag does, so callers
            // must look at bad to tell the two apart.
            if (it + 1 == words.end()) {
                err << "splashpark: " << flag << " needs " << needs << "\n";
                bad = true;
                return std::nullopt;
            }
            // The value is copied before both words are erased, and it is taken as it stands, even
            // if it looks like another flag.
            value = *(it + 1);
            it = words.erase(it, it + 2);
        } else if (it->rfind(flag + "=", 0) == 0) {
            // The prefix test includes the equals sign, so a longer flag that merely begins the
            // same way does not match. "FLAG=" with nothing after it yields an empty value, not an
            // absent one.
            value = it->substr(flag.size() + 1);
            it = words.erase(it);
        } else {
            ++it;
        }
    }
    return value;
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
    // The finite check matters because a numeric parse can accept infinity or NaN, and NaN would
    // pass the test for negative numbers.
    if (seconds.empty() || !CLI::detail::lexical_cast(seconds, preview.seconds) || !std::isfinite(preview.seconds) ||
        preview.seconds < 0)
        return std::nullopt;
    return preview;
}

std::string VersionLine() { return fmt::format("splashpark {} ({})", BuildInfo::Version(), BuildInfo::Commit()); }

ParseResult ParseCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    ParseResult result;
    // An alias into result, so the early returns below carry the options filled in so far. The
    // exit code is assigned only where the run has to end.
    AppOptions& options = result.options;

    // The subcommand is recognised only as the first word; after any other option it would reach
    // CLI11 instead. The words left once --save is taken out are not checked here.
    if (!args.empty() && args.front() == "save") {
        std::vector<std::string> words(args.begin() + 1, args.end());
        bool bad = false;
        if (auto path = ExtractValue(words, "--save", "a file path", err, bad)) {
            if (const std::string problem = SaveFolderProblem(*path); !problem.empty()) {
                err << "splashpark: --save: " << problem << "\n";
                bad = true;
            }
            options.savePath = *path;
        }
        // Covers both a missing value and a missing folder; the message has already been written
        // by then.
        if (bad) {
            result.exitCode = 2;
            return result;
        }
        options.saveCommand = std::move(words);
        return result;
    }
    // These two commands share the handling of --resources. Other flags, including a --save given
    // to simulate, stay in the words passed on.
    if (!args.empty() && (args.front() == "template" || args.front() == "simulate")) {
        std::vector<std::string> words(args.begin() + 1, args.end());
        bool bad = false;
        if (auto dir = ExtractValue(words, "--resources", "a folder", err, bad)) {
            std::error_code ec;
            if (!std::filesystem::is_directory(*dir, ec)) {
                err << "splashpark: --resources: no folder " << *dir << "\n";
                bad = true;
            }
            options.resourcesDir = *dir;
        }
        if (bad) {
            result.exitCode = 2;
            return result;
        }
        // The words are a copy, so args.front() still names the command after the flag has been
        // extracted.
        if (args.front() == "template") options.templateCommand = std::move(words);
        else options.simulateCommand = std::move(words);
        return result;
    }

    CLI::App app{"Splash Park: an idle water-park management game", "splashpark"};
    app.footer(
        "Save editor:\n"
        "  splashpark save list [--save PATH]\n"
        "  splashpark save get KEY [--save PATH]\n"
        "  splashpark save set [--force] [--int|--float|--text] KEY VALUE [--save PATH]\n"
        "  splashpark save delete-all [--save PATH]\n"
        "  splashpark save restore [N] [--save PATH]   (list the backups, or put backup N in the save's place)\n"
        "Templates:\n"
        "  splashpark template show NAME [--resources DIR]   the node tree of a template, parts expanded, as JSON\n"
        "Balance simulator (splashpark simulate --help for more):\n"
        "  splashpark simulate --hours H --strategy NAME [--seed N] [--out DIR] [--save PATH]\n"
        "  splashpark simulate --compare NAME,NAME,... --hours H [--seed N] [--out DIR]");
    app.add_flag("--headless", options.headless, "Run the game without a window and print a JSON report");
    // CLI11 keeps references to the variables bound here and writes to them during parse, so they
    // must live until then. The plain flags and --seconds write straight into options; the others
    // use locals so that "not given" can be told from a value.
    std::string screenshot;
    app.add_option("--screenshot", screenshot,
                   "Run --seconds of game time without a window, then write one picture of the game to this PNG file");
    app.add_option("--seconds", options.seconds,
                   "Game seconds a headless run or a screenshot run lasts, 0 to 864000 (10 game days)")
        ->check(CLI::Validator(
            [](std::string& text) {
                // A validator returns an empty string to accept and a message to refuse. Both
                // limits are included: 864000 passes and 864000.5 does not. The finite check keeps
                // out infinity and NaN.
                double value = 0;
                const bool ok = CLI::detail::lexical_cast(text, value) && std::isfinite(value) && value >= 0 &&
                                value <= MAX_SECONDS;
                return ok ? std::string{} : "must be a number of seconds from 0 to 864000 (10 game days), not " + text;
            },
            "SECONDS"));
    std::string savePath;
    app.add_option("--save", savePath, "Save file in an existing folder (default: $XDG_DATA_HOME/splashpark/save.db)")
        ->check(CLI::Validator([](std::string& path) { return SaveFolderProblem(path); }, "PATH"));
    std::string resourcesDir;
    app.add_option("--resources", resourcesDir, "Folder of the game's resource files")->check(CLI::ExistingDirectory);
    std::string language;
    app.add_option("--lang", language, "Language of this run instead of the device's: en or zh")
        ->check(CLI::IsMember({"en", "zh"}));
    std::int64_t now = 0;
    auto* nowOption = app.add_option("--now", now, "Start the run's clock at this Unix time (seconds)")
        ->check(CLI::Validator(
            [](std::string& text) {
                std::int64_t value = 0;
                // The range is tested only once the whole text has been read as an integer.
                const bool ok = CLI::detail::lexical_cast(text, value) && Clock::InRange(value);
                return ok ? std::string{}
                          : fmt::format("must be a Unix time in seconds from {} to {} (years 1 to 9999), not {}",
                                        Clock::MIN_UNIX_SECONDS, Clock::MAX_UNIX_SECONDS, text);
            },
            "UNIX"));
    std::string timeZone;
    app.add_option("--tz", timeZone, "Time zone of this run, an IANA name such as Europe/Berlin")
        ->check(CLI::Validator(
            [](std::string& name) {
                return TimeZoneDatabase::Has(name) ? std::string{} : "\"" + name + "\" names no time zone";
            },
            "ZONE"));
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
                // Only tests the text; the same parser runs again after parsing to store the
                // result, so the two cannot disagree on what is valid.
                return ParseAdPreview(text) ? std::string{}
                                            : "must be rewarded@SECONDS or interstitial@SECONDS with SECONDS a "
                                              "finite number, 0 or more, not " + text;
            },
            ""));
    std::vector<std::string> presses;
    // An option bound to a vector would otherwise go on taking the words that follow it. Turning
    // extra arguments off gives each --press one value, so several presses repeat the flag.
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
    std::string eventsFile;
    app.add_option("--events", eventsFile, "Event log file (default: $XDG_STATE_HOME/splashpark/events.jsonl)");
    app.add_flag("--no-analytics", options.noAnalytics, "Write no event log and no statistics reports");
    app.add_flag("--verbose", options.verbose, "Log every level to stderr, not only warnings and errors");
    app.set_version_flag("--version", VersionLine(), "Print the version and the commit it was built from");

    // CLI11's vector overload expects the arguments in reverse order and consumes the vector,
    // hence a reversed copy. The program name is not among them.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        // CLI11 reports help and version by throwing types derived from ParseError, so their
        // handlers must come before the general one or both would end as usage errors.
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        out << app.help();
        result.exitCode = 0;
        return result;
    } catch (const CLI::CallForVersion&) {
        out << VersionLine() << "\n";
        result.exitCode = 0;
        return result;
    } catch (const CLI::ParseError& e) {
        // Unknown options and values refused by a validator both arrive here; the exit code is
        // always 2, not the one the exception carries.
        err << "splashpark: " << e.what() << "\n";
        result.exitCode = 2;
        return result;
    }
    // An empty local means the option was not given, and the field in options then keeps its
    // default.
    if (!savePath.empty()) options.savePath = savePath;
    if (!eventsFile.empty()) options.eventsFile = eventsFile;
    if (!screenshot.empty()) options.screenshot = screenshot;
    if (!resourcesDir.empty()) options.resourcesDir = resourcesDir;
    if (!language.empty()) options.language = language;
    // Zero is a valid Unix time, so the option's count, not its value, shows whether it was given.
    // The same holds for world 0 below.
    if (nowOption->count() > 0) options.now = now;
    if (!timeZone.empty()) options.timeZone = timeZone;
    if (!preset.empty()) options.preset = preset;
    if (worldOption->count() > 0) options.world = world;
    // "house" is not a script: it sets a flag of its own and leaves options.ads alone, while the
    // other names are turned into an AdScript.
    if (ads == "house") options.houseAdsAsked = true;
    else if (!ads.empty()) options.ads = ParseAdScript(ads);
    if (!showAd.empty()) options.showAd = ParseAdPreview(showAd);
    // The validator has already parsed each text successfully, so the dereference has a value. The
    // presses keep the order given, not the order of their times.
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
    // Both conditions are required. These checks do not return early, so one command line can draw
    // several messages: --headless --ads house --show-ad rewarded@5 fails this check and the one
    // before it.
    if (options.showAd && !(options.screenshot && options.houseAdsAsked)) {
        err << "splashpark: --show-ad needs --screenshot and --ads house\n";
        result.exitCode = 2;
    }
    return result;
}

}  // namespace sp
