#pragma once

#include "services/INotification.h"

namespace sp {

// Reminders on the platform's local-notification service, all on one channel.
class MyAndroidNotification final : public INotification {
public:
    static constexpr const char* CHANNEL_ID = "channel_id";
    static constexpr const char* CHANNEL_NAME = "Default Channel";
    static constexpr const char* CHANNEL_DESCRIPTION = "Generic notifications";

    void Init() override;
    void SendNotification(const std::string& title, const std::string& text, std::int64_t fireTime,
                          std::int64_t repeatTimeSpan) override;
    void SendNotification(const std::string& title, const std::string& text, std::int64_t fireTime) override;
    // Cancels every scheduled reminder, then removes those on show.
    void ClearAll() override;
};

}  // namespace sp
