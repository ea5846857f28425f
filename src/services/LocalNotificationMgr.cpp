/*
 * Schedules reminders when the game loses focus and clears them when it returns, passing both
 * through the INotification object that Init creates. Until Init has run, focus changes and frame
 * updates do nothing. Update polls the notification service directly.
 */
#include "services/LocalNotificationMgr.h"

#include "core/TimeMgr.h"
#include "platform/config/Settings.h"
#include "platform/device/LocalTimeZone.h"
#include "platform/device/Random.h"
#include "platform/services/NotificationService.h"
#include "services/MyAndroidNotification.h"
#include "tables/RefLanguage.h"

namespace sp {

namespace {
constexpr std::int64_t HOUR = 3600;
constexpr std::int64_t DAY = 24 * HOUR;

// Today's local midnight plus the hours, for the moment `now`.
std::int64_t TodayAt(std::int64_t now, int hour) {
    LocalDateTime at = LocalTimeZone::ToLocal(now);
    at.hour = hour;
    at.minute = 0;
    at.second = 0;
    return LocalTimeZone::ToUnix(at);
}
}  // namespace

void LocalNotificationMgr::Init() {
    notification = std::make_unique<MyAndroidNotification>();
    notification->Init();
}

std::string LocalNotificationMgr::GetTitle() const {
    const int index = Random::Range(0, static_cast<int>(tittles.size()));
    return RefLanguage::GetValue(tittles[static_cast<std::size_t>(index)]);
}

void LocalNotificationMgr::Update() {
    if (notification) NotificationService::Get().Poll();
}

void LocalNotificationMgr::OnApplicationFocus(bool focus) {
    if (!notification) return;
    if (focus) {
        notification->ClearAll();
        return;
    }
    // The switch is read only after the focus-gain branch, so reminders scheduled earlier are
    // still cleared when it is off.
    if (!Settings::Switch(ENABLED_SETTING, true)) return;
    // Each reminder draws its own title, so titles may repeat. Leaving at 10:00 local time gives
    // 12:00, 15:00, 17:00 and 23:00, the last two repeating daily.
    notification->SendNotification(GetTitle(), "", TimeMgr::GetTimeStamp(true) + 2 * HOUR);
    notification->SendNotification(GetTitle(), "", TimeMgr::GetTimeStamp(true) + 5 * HOUR);
    notification->SendNotification(GetTitle(), "", TodayAt(TimeMgr::GetTimeStamp(true), 17), DAY);
    notification->SendNotification(GetTitle(), "", TodayAt(TimeMgr::GetTimeStamp(true), 23), DAY);
}

}  // namespace sp
