/*
 * Keeps reminders in a pending list while the game runs, shows the due ones from Poll, and at Exit
 * turns the rest into timers of the user's service manager by running external commands. The names
 * of those timers go to a file, which is the only link between runs: CancelAll reads it back to
 * stop them. Schedule, Poll and Exit work on the same list, and both CancelAll and Exit leave it
 * empty.
 */
#include "platform/services/DesktopNotificationService.h"

#include "platform/device/Clock.h"
#include "platform/device/LocalTimeZone.h"
#include "platform/device/UserDirs.h"
#include "platform/log/Log.h"

#include <fmt/format.h>

#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <sstream>
#include <system_error>

#ifdef SP_HAVE_LIBNOTIFY
#include <libnotify/notify.h>
#endif

extern char** environ;

namespace sp {

bool RunCommand(const std::vector<std::string>& argv) {
    if (argv.empty()) return false;
    std::vector<char*> args;
    // The pointers borrow from `argv`, which outlives the call; the const_cast only fits the
    // signature, as posix_spawnp does not write to the strings.
    for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawnp returns an error number instead of setting errno. A program that cannot be
    // started may also show up as a child exiting with 127, which the last line turns into false
    // as well.
    if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return false;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

DesktopNotificationService::DesktopNotificationService(Options options_) : options(std::move(options_)) {}

DesktopNotificationService::~DesktopNotificationService() {
#ifdef SP_HAVE_LIBNOTIFY
    // The references go before notify_uninit, while the library is still up.
    for (void* notification : shown) g_object_unref(G_OBJECT(notification));
    if (notifyWorks) notify_uninit();
#endif
}

std::vector<std::string> DesktopNotificationService::SplitCommand(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

std::filesystem::path DesktopNotificationService::DefaultHandedOverFile() {
    return UserBaseDir("XDG_STATE_HOME", ".local/state") / "splashpark" / "reminders.txt";
}

std::string DesktopNotificationService::CalendarSpec(const ScheduledNotification& notification) {
    const LocalDateTime at = LocalTimeZone::ToLocal(notification.fireUnixSeconds);
    const std::string time = fmt::format("{:02}:{:02}:{:02}", at.hour, at.minute, at.second);
    // A repeat of 86400 seconds, one day, drops the date so that the timer comes due at this time
    // every day. An empty `repeatSeconds` compares unequal and takes the dated form.
    if (notification.repeatSeconds == 86400) return "*-*-* " + time;
    return fmt::format("{:04}-{:02}-{:02} {}", at.year, at.month, at.day, time);
}

void DesktopNotificationService::RegisterChannel(const std::string& id, const std::string&, const std::string&) {
    Log::Info("reminders: channel {} ready", id);
}

void DesktopNotificationService::Schedule(const ScheduledNotification& notification) {
    ScheduledNotification entry = notification;
    // A repeating reminder whose first time has passed starts at its next turn, so leaving late
    // in the evening shows no burst of reminders at once.
    const std::int64_t now = Clock::NowUnixSeconds();
    if (entry.repeatSeconds && *entry.repeatSeconds > 0 && entry.fireUnixSeconds <= now) {
        const std::int64_t behind = now - entry.fireUnixSeconds;
        // Whole turns are added until the time lies strictly after now: due at 1000, repeating
        // every 100, now 1250 gives 250 / 100 + 1 = 3 turns, so 1300. At exactly 1200 the result
        // is 1300 too. A one-off reminder already past skips this and comes due at the next Poll.
        entry.fireUnixSeconds += (behind / *entry.repeatSeconds + 1) * *entry.repeatSeconds;
    }
    pending.push_back(std::move(entry));
}

std::vector<std::string> DesktopNotificationService::ReadHandedOver() const {
    std::vector<std::string> units;
    std::ifstream in(options.handedOverFile);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) units.push_back(line);
    return units;
}

void DesktopNotificationService::CancelAll() {
    pending.clear();
    for (const auto& unit : ReadHandedOver()) {
        auto argv = options.cancelCommand;
        argv.push_back(unit + ".timer");
        // One failed stop is only logged, so the remaining timers still get their turn.
        if (!RunCommand(argv)) Log::Warning("reminders: could not stop {}", unit);
    }
    std::error_code error;
    // A missing file is no error here, and the error_code overload keeps other failures from
    // throwing.
    std::filesystem::remove(options.handedOverFile, error);
}

void DesktopNotificationService::ClearDisplayed() {
#ifdef SP_HAVE_LIBNOTIFY
    for (void* notification : shown) {
        // Closing takes the message off the desktop, while the unref gives up the reference Show
        // kept. The list is cleared afterwards, so the destructor does not release the same
        // objects again.
        notify_notification_close(NOTIFY_NOTIFICATION(notification), nullptr);
        g_object_unref(G_OBJECT(notification));
    }
#endif
    shown.clear();
}

bool DesktopNotificationService::Show(const std::string& title) {
#ifdef SP_HAVE_LIBNOTIFY
    // The library is started by the first reminder that comes due, and only once; a failure holds
    // for the life of this object.
    if (!notifyTried) {
        notifyTried = true;
        notifyWorks = notify_init("Splash Park");
        if (!notifyWorks) Log::Warning("reminders: no desktop notification service; reminders are not shown");
    }
    if (!notifyWorks) return false;
    NotifyNotification* notification = notify_notification_new(title.c_str(), nullptr, nullptr);
    GError* error = nullptr;
    if (!notify_notification_show(notification, &error)) {
        Log::Warning("reminders: no desktop notification service ({}); reminders are not shown",
                     error ? error->message : "unknown error");
        if (error) g_error_free(error);
        g_object_unref(G_OBJECT(notification));
        // Later calls now return early, so this warning is not repeated for each reminder.
        notifyWorks = false;
        return false;
    }
    // The reference from notify_notification_new is kept here, since ClearDisplayed needs the
    // object to close it.
    shown.push_back(notification);
    return true;
#else
    if (!notifyTried) {
        notifyTried = true;
        Log::Warning("reminders: built without desktop notifications; \"{}\" is not shown", title);
    }
    return false;
#endif
}

void DesktopNotificationService::Poll() {
    const std::int64_t now = Clock::NowUnixSeconds();
    for (auto it = pending.begin(); it != pending.end();) {
        if (it->fireUnixSeconds > now) {
            ++it;
            continue;
        }
        // Only a reminder that was really shown is reported and counted, numbered from 1. One that
        // could not be shown is still moved on or erased below.
        if (Show(it->title)) Received(++shownCount, *it);
        // A repeating reminder is stepped past now, so after several missed turns it is shown
        // once, not once per turn.
        if (it->repeatSeconds && *it->repeatSeconds > 0) {
            while (it->fireUnixSeconds <= now) it->fireUnixSeconds += *it->repeatSeconds;
            ++it;
        } else {
            it = pending.erase(it);
        }
    }
}

void DesktopNotificationService::Exit() {
    if (pending.empty()) return;
    // Names already in the file stay in the list, so numbering goes on after them (two listed, the
    // next is 3) and the rewritten file still lets CancelAll stop the older timers.
    std::vector<std::string> units = ReadHandedOver();
    std::size_t handed = 0;
    for (const auto& reminder : pending) {
        const std::string unit = fmt::format("splashpark-reminder-{}", units.size() + 1);
        auto argv = options.scheduleCommand;
        argv.push_back("--unit=" + unit);
        argv.push_back("--on-calendar=" + CalendarSpec(reminder));
        // The command to fire follows the options, with the title as its last argument; a title
        // with spaces stays one argument.
        argv.insert(argv.end(), options.showCommand.begin(), options.showCommand.end());
        argv.push_back(reminder.title);
        // The first failure ends the loop; the timers made before it are still written to the
        // file.
        if (!RunCommand(argv)) break;
        units.push_back(unit);
        ++handed;
    }
    if (handed < pending.size())
        Log::Warning("reminders: no service manager took them; {} pending reminder(s) dropped", pending.size() - handed);
    pending.clear();
    // With nothing new handed over, the file keeps the names it had.
    if (handed == 0) return;
    std::error_code error;
    std::filesystem::create_directories(options.handedOverFile.parent_path(), error);
    std::ofstream out(options.handedOverFile, std::ios::trunc);
    for (const auto& unit : units) out << unit << "\n";
}

}  // namespace sp
