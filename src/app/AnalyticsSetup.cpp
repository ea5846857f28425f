/*
 * Decides whether and where a run logs events, then installs one EventJournal as both the event
 * log and the statistics service for this object's lifetime.
 */
#include "app/AnalyticsSetup.h"

#include "platform/config/Settings.h"

namespace sp {

bool AnalyticsEnabled(const AppOptions& options) {
    return !options.noAnalytics && Settings::Switch("analytics.enabled", true);
}

AnalyticsSetup::AnalyticsSetup(const AppOptions& options) {
    EventJournal::Options journalOptions;
    journalOptions.enabled = AnalyticsEnabled(options);
    // A named file wins in any run; otherwise only a windowed run gets the default file.
    if (options.eventsFile) journalOptions.file = *options.eventsFile;
    else if (!options.headless && !options.screenshot) journalOptions.file = EventJournal::DefaultFile();
    journalOptions.maxBytes = static_cast<std::uintmax_t>(
        Settings::Number("analytics.max_file_bytes", static_cast<double>(EventJournal::DEFAULT_MAX_BYTES)));
    journalOptions.keepFiles = static_cast<int>(Settings::Number("analytics.keep_files", EventJournal::DEFAULT_KEEP_FILES));
    journal = std::make_unique<EventJournal>(journalOptions);
    AppEventLog::Set(journal.get());
    StatsService::Set(journal.get());
}

AnalyticsSetup::~AnalyticsSetup() {
    // Clears each service only if it still points at this journal, so one installed later stays.
    if (&AppEventLog::Get() == journal.get()) AppEventLog::Set(nullptr);
    if (&StatsService::Get() == journal.get()) StatsService::Set(nullptr);
}

}  // namespace sp
