#include "services/MyAndroidNotification.h"

#include "platform/services/NotificationService.h"

namespace sp {

void MyAndroidNotification::Init() {
    NotificationService::Get().RegisterChannel(CHANNEL_ID, CHANNEL_NAME, CHANNEL_DESCRIPTION);
}

void MyAndroidNotification::SendNotification(const std::string& title, const std::string& text, std::int64_t fireTime,
                                             std::int64_t repeatTimeSpan) {
    NotificationService::Get().Schedule({title, text, fireTime, repeatTimeSpan, CHANNEL_ID});
}

void MyAndroidNotification::SendNotification(const std::string& title, const std::string& text, std::int64_t fireTime) {
    NotificationService::Get().Schedule({title, text, fireTime, std::nullopt, CHANNEL_ID});
}

void MyAndroidNotification::ClearAll() {
    NotificationService::Get().CancelAll();
    NotificationService::Get().ClearDisplayed();
}

}  // namespace sp
