#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace sp {

// One scheduled reminder: first fire time as a Unix moment, and an optional repeat interval.
struct ScheduledNotification {
    std::string title;
    std::string text;
    std::int64_t fireUnixSeconds = 0;
    std::optional<std::int64_t> repeatSeconds;
    std::string channelId;
    friend bool operator==(const ScheduledNotification&, const ScheduledNotification&) = default;
};

// The local-notification service of the platform.
class NotificationService {
public:
    virtual ~NotificationService() = default;
    virtual void RegisterChannel(const std::string& id, const std::string& name, const std::string& description) = 0;
    virtual void Schedule(const ScheduledNotification& notification) = 0;
    // Cancels every scheduled reminder (also those handed on at an earlier exit).
    virtual void CancelAll() = 0;
    // Removes every reminder on show.
    virtual void ClearDisplayed() = 0;
    // Once per frame while the game runs: shows reminders that have come due.
    virtual void Poll() {}
    // The game is ending: reminders still pending are handed on or dropped.
    virtual void Exit() {}

    // Runs for each reminder shown while the game runs, with the service's identifier of it.
    using ReceivedHandler = std::function<void(int id, const ScheduledNotification&)>;
    void SetReceivedHandler(ReceivedHandler handler) { onReceived = std::move(handler); }

    static NotificationService& Get();
    static void Set(NotificationService* service);

protected:
    void Received(int id, const ScheduledNotification& notification) const {
        if (onReceived) onReceived(id, notification);
    }

private:
    ReceivedHandler onReceived;
};

// Headless runs and tests: records what is scheduled and cancelled.
class RecordingNotificationService final : public NotificationService {
public:
    void RegisterChannel(const std::string& id, const std::string& name, const std::string& description) override;
    void Schedule(const ScheduledNotification& notification) override { scheduled.push_back(notification); }
    void CancelAll() override;
    void ClearDisplayed() override { ++clears; }

    const std::vector<ScheduledNotification>& Scheduled() const { return scheduled; }
    const std::vector<std::string>& Channels() const { return channels; }
    int Cancels() const { return cancels; }
    int Clears() const { return clears; }

private:
    std::vector<ScheduledNotification> scheduled;
    std::vector<std::string> channels;
    int cancels = 0;
    int clears = 0;
};

}  // namespace sp
