#pragma once

#include "app/CommandLine.h"
#include "platform/services/DesktopNotificationService.h"
#include "platform/services/EventJournal.h"

#include <memory>

namespace sp {

// Whether this run keeps an event log: not with --no-analytics nor with the settings switch off.
bool AnalyticsEnabled(const AppOptions& options);

// Installs this run's event log (with the statistics reports in the same journal) and its
// reminder service, and takes them out again when it ends.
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
    std::unique_ptr<DesktopNotificationService> reminders;
};

}  // namespace sp
