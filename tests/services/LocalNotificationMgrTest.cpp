/*
 * Checks that losing focus schedules reminders at local times and that regaining it cancels them.
 * The harness records what would be handed to the device, so times, repeats, titles and channels
 * can be compared. Other tests cover the cases with nothing to schedule, before start-up and with
 * the setting off, and the choice of title by device language.
 */
#include "services/LocalNotificationMgr.h"

#include "platform/config/Settings.h"
#include "platform/device/Device.h"
#include "platform/device/LocalTimeZone.h"
#include "support/GameHarness.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>

namespace sp {
namespace {

constexpr std::int64_t DAY = 86400;

// Uses the zone in force at the call, so call it after the harness has set one. In Berlin,
// Local(12) is 11:00 UTC, two hours after the start at ten.
std::int64_t Local(int hour) { return LocalTimeZone::ToUnix({2026, 3, 2, hour, 0, 0}); }

GameHarness::Options InBerlinAtTen() {
    GameHarness::Options options;
    options.timeZone = "Europe/Berlin";
    // 2026-03-02 10:00 in Berlin (09:00 UTC).
    options.now = 1772442000;
    return options;
}

TEST(LocalNotificationMgrTest, LeavingAtTenSchedulesTwoOneOffsAndTwoDailyReminders) {
    GameHarness game(InBerlinAtTen());
    game.Boot();
    game.Focus(false);
    const auto& scheduled = game.Reminders().Scheduled();
    // Asserted because the loop below indexes four entries.
    ASSERT_EQ(scheduled.size(), 4u);
    const std::vector<std::pair<std::int64_t, std::optional<std::int64_t>>> expected = {
        {Local(12), std::nullopt}, {Local(15), std::nullopt}, {Local(17), DAY}, {Local(23), DAY}};
    // The title may be one of several, so a reminder is checked for belonging to this set and not
    // for one fixed text.
    const std::set<std::string> titles = {"Congratulations! You can get a reward!",
                                          "There's a party going on at the water park.", "Time for water skiing!"};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(scheduled[i].fireUnixSeconds, expected[i].first) << i;
        EXPECT_EQ(scheduled[i].repeatSeconds, expected[i].second) << i;
        EXPECT_TRUE(titles.count(scheduled[i].title)) << scheduled[i].title;
        EXPECT_EQ(scheduled[i].text, "");
        EXPECT_EQ(scheduled[i].channelId, "channel_id");
    }
    EXPECT_EQ(game.Reminders().Channels(), std::vector<std::string>{"channel_id"});
}

TEST(LocalNotificationMgrTest, ReturningCancelsAllAndLeavingAgainSchedulesFourNew) {
    GameHarness game(InBerlinAtTen());
    game.Boot();
    game.Focus(false);
    // Earlier steps may have cancelled too, so the test measures the one cancel that the return
    // adds.
    const int cancelsBefore = game.Reminders().Cancels();
    game.Focus(true);
    EXPECT_TRUE(game.Reminders().Scheduled().empty());
    EXPECT_EQ(game.Reminders().Cancels(), cancelsBefore + 1);
    EXPECT_GE(game.Reminders().Clears(), 1);
    game.Focus(false);
    EXPECT_EQ(game.Reminders().Scheduled().size(), 4u);
}

TEST(LocalNotificationMgrTest, AFocusLossBeforeItsStartUpStepSchedulesNothing) {
    GameHarness game;
    // Called directly without Boot, so the manager has not yet taken its start-up step.
    LocalNotificationMgr::Instance().OnApplicationFocus(false);
    EXPECT_TRUE(game.Reminders().Scheduled().empty());
}

TEST(LocalNotificationMgrTest, TheSettingsSwitchTurnsRemindersOff) {
    GameHarness game;
    game.Boot();
    Settings::Load(SP_SOURCE_DIR "/resources/settings.json", std::nullopt);
    // The fallback is false, so true must come from the settings file. Without this check an empty
    // list at the end could not be credited to the user's override.
    ASSERT_TRUE(Settings::Switch(LocalNotificationMgr::ENABLED_SETTING, false));
    TempDir dir("reminders-off");
    // The unnamed stream closes at the end of this statement, so the text is on disk before Load
    // reads it.
    std::ofstream(dir / "user.json") << R"({"notifications": {"enabled": false}})";
    Settings::Load(SP_SOURCE_DIR "/resources/settings.json", dir / "user.json");
    game.Focus(false);
    EXPECT_TRUE(game.Reminders().Scheduled().empty());
}

TEST(LocalNotificationMgrTest, OnAChineseDeviceTheTitlesAreTheChineseTexts) {
    GameHarness game;
    // What --lang zh sets: the start-up chooses the language from it.
    Device::SetSystemLanguage(SystemLanguage::ChineseSimplified);
    game.Boot();
    const std::set<std::string> chinese = {"恭喜！你可以领取奖励了！", "水上乐园正在举办派对。", "该去滑水啦！"};
    std::set<std::string> seen;
    // Calls may repeat a title, and the set drops repeats. If the three are equally likely, the
    // chance that 60 calls miss one is below one in ten billion.
    for (int i = 0; i < 60; ++i) seen.insert(LocalNotificationMgr::Instance().GetTitle());
    EXPECT_EQ(seen, chinese);
}

}  // namespace
}  // namespace sp
