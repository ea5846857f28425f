#pragma once

#include "app/CommandLine.h"
#include "platform/services/EventJournal.h"

#include <memory>

namespace sp {

// Whether this run keeps an event log: not with --no-analytics nor with the settings switch off.
bool AnalyticsEnabled(const AppOptions& options);

// Installs this run's event log (with the statistics reports in the same journal) and takes it out
// again when it ends. A window's reminders come with the desktop front end.
class AnalyticsSetup {
public:
    // Settings must be loaded. Headless and screenshot runs record reminders in memory; a headless
    // run writes the event log only to the file --events names.
    explicit AnalyticsSetup(const AppOptions& options);
    ~AnalyticsSetup();
    AnalyticsSetup(const AnalyticsSetup&) = delete;
    AnalyticsSetup& operator=(const AnalyticsSetup&) = delete;

    const EventJournal& Journal() const { return *journal; }

private:
    std::unique_ptr<EventJournal> journal;
};

}  // namespace sp
