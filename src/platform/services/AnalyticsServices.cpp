/*
 * Picks the receiver of app events and statistics: the installed service, or else one in-memory
 * journal serving as both. Installed pointers are not owned, so the installer keeps its object
 * alive until it sets another or nullptr.
 */
#include "platform/services/AnalyticsServices.h"

#include "platform/services/EventJournal.h"
#include "platform/services/ServiceSlot.h"

namespace sp {

namespace {
// Both services share one in-memory journal while nothing is installed.
EventJournal& BuiltInJournal() {
    static EventJournal journal;
    return journal;
}
AppEventLog* installedLog = nullptr;
StatsService* installedStats = nullptr;
}  // namespace

AppEventLog& AppEventLog::Get() { return installedLog ? *installedLog : BuiltInJournal(); }
void AppEventLog::Set(AppEventLog* log) { installedLog = log; }
StatsService& StatsService::Get() { return installedStats ? *installedStats : BuiltInJournal(); }
void StatsService::Set(StatsService* service) { installedStats = service; }

}  // namespace sp
