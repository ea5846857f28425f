/*
 * Finds the notification service through ServiceSlot, so the recording one answers until Set
 * installs another. It keeps just the ids of channels, and CancelAll empties the schedule while
 * its call count grows.
 */
#include "platform/services/NotificationService.h"

#include "platform/services/ServiceSlot.h"

namespace sp {

NotificationService& NotificationService::Get() {
    return ServiceSlot<NotificationService, RecordingNotificationService>::Get();
}
void NotificationService::Set(NotificationService* service) {
    ServiceSlot<NotificationService, RecordingNotificationService>::Set(service);
}

void RecordingNotificationService::RegisterChannel(const std::string& id, const std::string&, const std::string&) {
    channels.push_back(id);
}

void RecordingNotificationService::CancelAll() {
    ++cancels;
    scheduled.clear();
}

}  // namespace sp
