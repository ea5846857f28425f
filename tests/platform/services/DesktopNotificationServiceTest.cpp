/*
 * Runs DesktopNotificationService with recording shell scripts as its schedule and cancel
 * commands, on a manual clock in UTC. While the service runs, Poll fires what has come due; Exit
 * passes the remaining reminders to the schedule command, and CancelAll in the next service stops
 * them again. The tests read the scripts' call files, the pending list and the log to see which
 * way each reminder went.
 */
#include "platform/services/DesktopNotificationService.h"

#include "platform/device/Clock.h"
#include "platform/device/LocalTimeZone.h"
#include "platform/log/Log.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sys/stat.h>

namespace sp {
namespace {

// A stand-in for the service manager: appends its arguments, one call per line, to a file.
std::filesystem::path RecordingScript(const TempDir& dir, const std::string& name, int status = 0) {
    const auto script = dir / name;
    // For the name "schedule" the script appends to schedule.calls. "$*" joins the arguments with
    // spaces, so one call gives one line. The temporary stream closes at the end of the statement,
    // so the script is complete before it can be run.
    std::ofstream(script) << "#!/bin/sh\necho \"$*\" >> '" << (dir / (name + ".calls")).string() << "'\nexit "
                          << status << "\n";
    // Without the execute bit the script could not be started as a command.
    chmod(script.c_str(), 0755);
    return script;
}

std::vector<std::string> Calls(const TempDir& dir, const std::string& name) {
    std::vector<std::string> calls;
    // A script that was never called has no file; the stream then fails to open and the list stays
    // empty.
    std::ifstream in(dir / (name + ".calls"));
    for (std::string line; std::getline(in, line);) calls.push_back(line);
    return calls;
}

class DesktopNotificationServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fixed zone and time make the calendar texts the same on every machine.
        LocalTimeZone::Set("UTC");
        Clock::UseManual(1772445600);  // 2026-03-02 10:00 UTC
    }
    void TearDown() override {
        // Clock and time zone are global, so they are put back for the tests that follow.
        Clock::UseSystem();
        LocalTimeZone::Set("");
    }
    DesktopNotificationService::Options OptionsIn(const TempDir& dir, int scheduleStatus = 0) {
        DesktopNotificationService::Options options;
        // Calling this twice on one directory rewrites the scripts but leaves their call files
        // alone, so earlier calls stay recorded.
        options.scheduleCommand = {RecordingScript(dir, "schedule", scheduleStatus).string(), "--user"};
        options.cancelCommand = {RecordingScript(dir, "cancel").string(), "--user", "stop"};
        options.showCommand = {"notify-send"};
        options.handedOverFile = dir / "reminders.txt";
        return options;
    }
};

TEST_F(DesktopNotificationServiceTest, PendingRemindersGoToTheServiceManagerAtExitAndTheNextStartCancelsThem) {
    TempDir dir("reminders");
    {
        DesktopNotificationService service(OptionsIn(dir));
        // 7200 seconds after 10:00 is 12:00, expected with its full date. The next one falls at
        // 17:00 and repeats every 86400 seconds, so its calendar text has *-*-* for the date.
        service.Schedule({"Time for water skiing!", "", 1772445600 + 7200, std::nullopt, "channel_id"});
        service.Schedule({"Party!", "", 1772470800, 86400, "channel_id"});
        service.Exit();
    }
    EXPECT_EQ(Calls(dir, "schedule"),
              (std::vector<std::string>{
                  "--user --unit=splashpark-reminder-1 --on-calendar=2026-03-02 12:00:00 notify-send Time for water skiing!",
                  "--user --unit=splashpark-reminder-2 --on-calendar=*-*-* 17:00:00 notify-send Party!"}));

    // Nothing is scheduled on this second service, so the unit names it cancels must have been
    // left behind by the first.
    DesktopNotificationService nextRun(OptionsIn(dir));
    nextRun.CancelAll();
    EXPECT_EQ(Calls(dir, "cancel"), (std::vector<std::string>{"--user stop splashpark-reminder-1.timer",
                                                               "--user stop splashpark-reminder-2.timer"}));
    EXPECT_FALSE(std::filesystem::exists(dir / "reminders.txt"));
}

TEST_F(DesktopNotificationServiceTest, WithoutAServiceManagerPendingRemindersAreDropped) {
    TempDir dir("reminders-none");
    LogCapture logs;
    // With status 1 the schedule script fails each time, as if no service manager took the
    // reminders.
    DesktopNotificationService service(OptionsIn(dir, 1));
    service.Schedule({"Party!", "", 1772445600 + 7200, std::nullopt, "channel_id"});
    service.Schedule({"Again", "", 1772445600 + 9000, std::nullopt, "channel_id"});
    service.Exit();
    EXPECT_TRUE(service.Pending().empty());
    // Both reminders are reported in a single warning.
    EXPECT_EQ(logs.Count(LogLevel::Warning, "2 pending reminder(s) dropped"), 1);
    EXPECT_FALSE(std::filesystem::exists(dir / "reminders.txt"));
}

TEST_F(DesktopNotificationServiceTest, ADueReminderFiresWhileRunningAndADailyOneInThePastWaitsForItsNextTurn) {
    TempDir dir("reminders-run");
    DesktopNotificationService service(OptionsIn(dir));
    service.Schedule({"Soon", "", 1772445600 + 60, std::nullopt, "channel_id"});
    // 09:00 today has passed: the daily reminder starts tomorrow at 09:00.
    service.Schedule({"Daily", "", 1772442000, 86400, "channel_id"});
    ASSERT_EQ(service.Pending().size(), 2u);
    EXPECT_EQ(service.Pending()[1].fireUnixSeconds, 1772442000 + 86400);
    // One second past the first reminder's time, and still almost 23 hours before the daily one.
    Clock::AdvanceManual(61);
    service.Poll();
    ASSERT_EQ(service.Pending().size(), 1u);
    EXPECT_EQ(service.Pending()[0].title, "Daily");
}

TEST_F(DesktopNotificationServiceTest, WithoutANotificationDaemonTheGameSaysSoOnce) {
    TempDir dir("reminders-nodaemon");
    // A session bus that is not there.
    const char* saved = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    // Copied because setenv may invalidate the pointer from getenv; afterwards that pointer only
    // tells whether the variable was set.
    const std::string previous = saved ? saved : "";
    setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + (dir / "no-bus").string()).c_str(), 1);
    LogCapture logs;
    {
        DesktopNotificationService service(OptionsIn(dir));
        service.Schedule({"One", "", 1772445600 + 10, std::nullopt, "channel_id"});
        service.Schedule({"Two", "", 1772445600 + 20, std::nullopt, "channel_id"});
        // Both reminders, at 10 and 20 seconds, are due by now, so a single Poll handles the two
        // of them.
        Clock::AdvanceManual(30);
        service.Poll();
        EXPECT_TRUE(service.Pending().empty());
    }
    // Two reminders came due, but the warning may appear only once.
    EXPECT_EQ(logs.Count(LogLevel::Warning, "reminders: "), 1);
    if (saved) setenv("DBUS_SESSION_BUS_ADDRESS", previous.c_str(), 1);
    else unsetenv("DBUS_SESSION_BUS_ADDRESS");
}

}  // namespace
}  // namespace sp
