/*
 * Parses the command line, runs the one mode it asks for and returns that mode's exit code. The
 * save, template and simulate commands return early with only the setup they need. A game run
 * first applies the language, time zone and clock options, then sets up resources, advertisements
 * and analytics, and passes the options to the headless run or to the desktop front end loaded
 * from its module.
 */
#include "app/AnalyticsSetup.h"
#include "app/CommandLine.h"
#include "app/DesktopFrontEnd.h"
#include "app/ModuleLoader.h"
#include "app/HeadlessRun.h"
#include "app/ResourceSetup.h"
#include "app/SaveCommand.h"
#include "app/TemplateCommand.h"
#include "app/simulate/SimulateCommand.h"
#include "platform/store/SavePaths.h"
#include "platform/device/Clock.h"
#include "platform/device/Device.h"
#include "platform/device/LocalTimeZone.h"
#include "platform/headless/ScriptedAdService.h"
#include "platform/log/Log.h"
#include "platform/loop/StopSignal.h"

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    using namespace sp;
    const std::vector<std::string> args(argv + 1, argv + argc);
    const ParseResult parsed = ParseCommandLine(args, std::cout, std::cerr);
    if (parsed.exitCode) return *parsed.exitCode;
    const AppOptions& options = parsed.options;

    // Stdout carries only the program's own output; log lines go to stderr.
    StreamLogSink stderrSink(stderr, options.verbose ? LogLevel::Info : LogLevel::Warning);
    // Log is given the address of a local, so the sink must stay at main's own level to outlive
    // the work below.
    Log::AddSink(&stderrSink);

    // Handled before any resource setup, so a save can be edited even when no resources folder is
    // found.
    if (options.saveCommand) {
        const auto path = options.savePath.value_or(DefaultSavePath());
        return RunSaveCommand(*options.saveCommand, path, std::cout, std::cerr);
    }
    if (options.templateCommand) {
        if (!SetUpResources(options.resourcesDir, std::cerr)) return 1;
        return RunTemplateCommand(*options.templateCommand, std::cout, std::cerr);
    }
    if (options.simulateCommand) {
        if (!SetUpResources(options.resourcesDir, std::cerr)) return 1;
        return RunSimulateCommand(*options.simulateCommand, std::cout, std::cerr);
    }
    StopSignal::Install();
    // A language other than "zh" selects English here; without the option the device's setting is
    // left alone.
    if (options.language)
        Device::SetSystemLanguage(*options.language == "zh" ? SystemLanguage::ChineseSimplified
                                                            : SystemLanguage::English);
    if (options.timeZone) LocalTimeZone::Set(*options.timeZone);
    if (options.now) Clock::UseManual(*options.now);
    if (!SetUpResources(options.resourcesDir, std::cerr)) return 1;
    // Runs without a window answer advertisement requests by script, at once, and so does a
    // window given --ads; otherwise the desktop run installs its house advertisements.
    ScriptedAdService scriptedAds(options.ads.value_or(AdScript::Ready));
    // The service is built either way but installed only here. As a local of main it lasts as long
    // as the run that uses it.
    if (!options.HouseAds()) AdService::Set(&scriptedAds);
    // Needs a name: an unnamed temporary would be destroyed at the end of this statement, before
    // the game runs.
    const AnalyticsSetup analytics(options);
    if (options.headless) return RunHeadless(options, std::cout, std::cerr);
#if SP_HAVE_SDL
    std::string error;
    // Open returns an untyped pointer and hands it over only if Fits accepts it, so the cast
    // relies on that check.
    const auto* desktop = static_cast<const DesktopFrontEnd*>(
        ModuleLoader::Open(ModuleLoader::Candidates(DesktopFrontEnd::MODULE_FILE), DesktopFrontEnd::ENTRY_SYMBOL,
                           "the desktop front end", DesktopFrontEnd::Fits, error));
    if (!desktop) {
        std::cerr << "splashpark: " << error << "; run with --headless to play without a window\n";
        return 1;
    }
    if (options.screenshot) return desktop->runScreenshot(options, std::cout, std::cerr);
    return desktop->runDesktop(options, std::cerr);
#else
    std::cerr << "splashpark: this build has no desktop window; run with --headless\n";
    return 2;
#endif
}
