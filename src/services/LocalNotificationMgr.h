#pragma once

#include "core/SingletonComponent.h"
#include "services/INotification.h"

#include <memory>
#include <string>
#include <vector>

namespace sp {

// Reminds the player to come back: every focus loss schedules four reminders (2 and 5 hours
// later, and daily at 17:00 and 23:00 local time), every focus gain cancels all of them. The
// settings switch "notifications.enabled" turns the scheduling off.
class LocalNotificationMgr : public SingletonComponent<LocalNotificationMgr> {
public:
    static constexpr const char* ENABLED_SETTING = "notifications.enabled";

    void Init();
    // A random one of the three titles, in the player's language.
    std::string GetTitle() const;

    void Update() override;
    void OnApplicationFocus(bool focus) override;

private:
    std::unique_ptr<INotification> notification;
    const std::vector<std::string> tittles{
        "Congratulations! You can get a reward!",
        "There's a party going on at the water park.",
        "Time for water skiing!",
    };
};

}  // namespace sp
