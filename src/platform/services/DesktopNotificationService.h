#pragma once

#include "platform/services/NotificationService.h"

#include <filesystem>
#include <string>
#include <vector>

namespace sp {

// Reminders on a desktop. While the game runs (minimised or hidden: reminders exist only while it
// has no focus) a due reminder is shown through the desktop's notification service. Reminders still
// pending at exit are handed to the user's service manager, one transient timer each, named
// "splashpark-reminder-N" and listed in `handedOverFile`, so that the next CancelAll (the next
// focus gain, in this run or a later one) can stop them by name. Commands run from an argument
// vector, never through a shell. Without a notification service or a service manager the reminder
// is dropped with one log line.
class DesktopNotificationService final : public NotificationService {
public:
    struct Options {
        // The schedule and cancel commands; the unit, the calendar time and the command to fire
        // (`showCommand` and the title) are appended, and the timer's name for a cancel.
        std::vector<std::string> scheduleCommand{"systemd-run", "--user"};
        std::vector<std::string> cancelCommand{"systemctl", "--user", "stop"};
        std::vector<std::string> showCommand{"notify-send", "--app-name=Splash Park"};
        std::filesystem::path handedOverFile;
    };

    explicit DesktopNotificationService(Options options);
    ~DesktopNotificationService() override;

    // Splits a command line on spaces (settings hold commands as one text; no quoting).
    static std::vector<std::string> SplitCommand(const std::string& text);
    // $XDG_STATE_HOME/splashpark/reminders.txt.
    static std::filesystem::path DefaultHandedOverFile();
    // "2026-12-23 17:00:00" for a one-off moment, "*-*-* 17:00:00" for a daily one, local time.
    static std::string CalendarSpec(const ScheduledNotification& notification);

    void RegisterChannel(const std::string& id, const std::string& name, const std::string& description) override;
    void Schedule(const ScheduledNotification& notification) override;
    void CancelAll() override;
    void ClearDisplayed() override;
    void Poll() override;
    void Exit() override;

    const std::vector<ScheduledNotification>& Pending() const { return pending; }

private:
    bool Show(const std::string& title);
    std::vector<std::string> ReadHandedOver() const;

    Options options;
    std::vector<ScheduledNotification> pending;
    // Notifications on show (libnotify objects), closed by ClearDisplayed.
    std::vector<void*> shown;
    int shownCount = 0;
    bool notifyTried = false;
    bool notifyWorks = false;
};

// Runs argv[0] found on PATH with these arguments and waits; true when it ran and exited with 0.
bool RunCommand(const std::vector<std::string>& argv);

}  // namespace sp
