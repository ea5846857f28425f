/*
 * Adapts the INotification calls to the platform's notification service. Init registers the
 * channel and has to come before any scheduling, because both SendNotification forms put their
 * reminders on that channel. The object holds no state of its own; the service keeps the
 * reminders.
 */
#include "services/MyAndroidNotification.h"

#include "platform/log/Log.h"
#include "platform/services/NotificationService.h"

namespace sp {

void MyAndroidNotification::Init() {
    NotificationService& service = NotificationService::Get();
    service.RegisterChannel(CHANNEL_ID, CHANNEL_NAME, CHANNEL_DESCRIPTION);
    service.SetReceivedHandler([](int id, const ScheduledNotification& notification) {
        Log::Info("Notification received : {}\n\n Notification received: \n .Title: {}\n .Body: {}\n .Channel: {}", id,
                  notification.title, notification.text, notification.channelId);
    });
}

void MyAndroidNotification::SendNotification(const std::string& title, const std::string& text, std::int64_t fireTime,
                                             std::int64_t repeatTimeSpan) {
    NotificationService::Get().Schedule({title, text, fireTime, repeatTimeSpan, CHANNEL_ID});
}

void MyAndroidNotification::SendNotification(const std::string& title, const std::string& text, std::int64_t fireTime) {
    // The empty repeat interval marks a reminder that fires once, where the other form passes a
    // number of seconds.
    NotificationService::Get().Schedule({title, text, fireTime, std::nullopt, CHANNEL_ID});
}

void MyAndroidNotification::ClearAll() {
    NotificationService::Get().CancelAll();
    NotificationService::Get().ClearDisplayed();
}

}  // namespace sp
