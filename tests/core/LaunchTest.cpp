/*
 * Boots the whole game in a harness and checks the start-up sequence, the choice of language,
 * leaving and returning, a restart and the level reset. Most effects are observed from outside,
 * through the recorded log, the messages on the bus and the values in the store. Boot has to come
 * before the calls under test, while the device language and the saved values have to be in place
 * before Boot.
 */
#include "core/GameStateMgr.h"
#include "economy/DataMgr.h"
#include "core/Launch.h"
#include "core/LocalSave.h"
#include "core/TimeMgr.h"
#include "economy/OfflineMgr.h"
#include "platform/device/Device.h"
#include "support/GameHarness.h"
#include "tables/RefLanguage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sp {
namespace {

TEST(LaunchTest, StartUpLoadsEveryTableInOrderThenEntersMain) {
    GameHarness game;
    game.Boot();

    std::vector<std::string> loads;
    // Searching backwards from position 0 can only match at the start, so this is a starts-with
    // test. The cut just after '>' keeps the table name and drops the rest of the line.
    for (const LogRecord& record : game.Logs().Records())
        if (record.text.rfind("LoadTable:<", 0) == 0) loads.push_back(record.text.substr(0, record.text.find('>') + 1));
    EXPECT_EQ(loads, (std::vector<std::string>{"LoadTable:<sign>", "LoadTable:<shop>", "LoadTable:<task>",
                                               "LoadTable:<units>", "LoadTable:<offline>", "LoadTable:<language>"}));
    EXPECT_TRUE(game.Logs().Contains(LogLevel::Info, " Launch Awake Begin......"));
    EXPECT_FALSE(game.Logs().Contains(LogLevel::Error, ""));
    EXPECT_EQ(GameStateMgr::Instance().CurState(), GameState::Main);
    EXPECT_EQ(GameStateMgr::Instance().PreState(), GameState::None);
    EXPECT_TRUE(Device::RunInBackground());
}

TEST(LaunchTest, TheDeviceLanguageChoosesTheGameLanguage) {
    const std::vector<std::pair<SystemLanguage, int>> cases = {
        {SystemLanguage::Chinese, 40},
        {SystemLanguage::ChineseSimplified, 40},
        {SystemLanguage::ChineseTraditional, 40},
        {SystemLanguage::English, 10},
        {SystemLanguage::German, 10},
    };
    for (const auto& [language, expected] : cases) {
        // A new harness for each language, because the language is chosen during start-up and
        // LangChange must be posted exactly once per boot.
        GameHarness game;
        Device::SetSystemLanguage(language);
        game.Boot();
        EXPECT_EQ(RefLanguage::CurLang(), expected) << static_cast<int>(language);
        EXPECT_EQ(game.Bus().Count(SendType::LangChange), 1);
    }
}

TEST(LaunchTest, PauseAndFocusPostTheReturnMessages) {
    GameHarness game;
    game.Boot();
    // Drops the messages of the boot, so the exact sequence below holds only what the pause posts.
    game.Bus().Clear();

    game.Pause(true);
    EXPECT_EQ(game.Bus().Sequence(), std::vector<SendType>{SendType::SaveLastTime});
    game.Pause(false);
    // Still one, the message from pausing: resuming must not save the time again.
    EXPECT_EQ(game.Bus().Count(SendType::SaveLastTime), 1);

    game.Bus().Clear();
    game.Focus(false);
    game.Focus(true);
    // The order matters: losing focus stores the time of leaving, and regaining it asks for the
    // offline check that depends on that time.
    const std::vector<SendType> returns{SendType::SaveLastTime, SendType::CheckOffline};
    EXPECT_EQ(game.Bus().Sequence(returns), returns);
}

TEST(LaunchTest, TheLastSeenTimeFollowsTheRunningGameAndStaysAtTheMomentOfLeaving) {
    GameHarness game;
    game.Boot();
    const std::int64_t started = TimeMgr::GetTimeStamp(true);
    game.AdvanceSeconds(90);
    // Committed with the frames, at most a second behind the clock.
    EXPECT_NEAR(static_cast<double>(LocalSave::GetLong(OfflineMgr::LAST_SAVE_TIME, 0)),
                static_cast<double>(started + 90), 1.0);

    // Sent to the background (frames may still run), the stored time stays at the moment of
    // leaving.
    game.Pause(true);
    const std::int64_t left = TimeMgr::GetTimeStamp(true);
    // The clock runs on for 900 seconds with the game paused. If these frames kept storing the
    // time, the absence would shrink to about nothing and no offline money would be earned.
    game.AdvanceSeconds(900);
    EXPECT_EQ(LocalSave::GetLong(OfflineMgr::LAST_SAVE_TIME, 0), left);
    game.Pause(false);
    game.Focus(true);
    EXPECT_GT(OfflineMgr::Instance().TotalMoney(), 0.0);
    EXPECT_NEAR(OfflineMgr::Instance().LastAwaySeconds(), 900.0, 1.0);
}

TEST(LaunchTest, ASecondLaunchRemovesItselfAndTheFirstKeepsWorking) {
    GameHarness game;
    game.Boot();
    Node* second = Scene::Get().CreateRoot("SecondLaunch");
    second->AddComponent<Launch>();
    EXPECT_TRUE(game.Logs().Contains(LogLevel::Warning, "has instance destory Launch"));
    // The warning comes as soon as the component is added, but the node is looked up only after a
    // frame has run.
    game.Tick();
    EXPECT_EQ(Scene::Get().Find("SecondLaunch"), nullptr);
    EXPECT_EQ(&Launch::Instance(), game.Host().GetLaunch());
    // Had the second launch entered Main again, the previous state would now be Main.
    EXPECT_EQ(GameStateMgr::Instance().PreState(), GameState::None);
}

TEST(LaunchTest, RestartKeepsTheStoreAndStartsFresh) {
    GameHarness game;
    game.Boot();
    game.Store().Set("Probe", 7);
    game.Restart();
    EXPECT_EQ(GameStateMgr::Instance().CurState(), GameState::Main);
    // None shows that the state manager started over too, although the store kept its value.
    EXPECT_EQ(GameStateMgr::Instance().PreState(), GameState::None);
    EXPECT_EQ(std::get<std::int32_t>(*game.Store().Get("Probe")), 7);
}

TEST(LaunchTest, ResetLevelPutsEveryParkItemOfEveryWorldBackToZero) {
    GameHarness::Options options;
    // Three different items in three different worlds, so a reset limited to one world or one kind
    // of item would leave a level above zero.
    options.savedValues = {{"Price_Level0", 12}, {"Speed_Level3", 7}, {"Seat_Data_Level6", 9}};
    GameHarness game(options);
    game.Boot();
    Launch::Instance().ResetLevel();
    for (const Datas& datas : DataMgr::Instance().GetDatasList()) {
        EXPECT_EQ(datas.liftData->Level(), 0);
        EXPECT_EQ(datas.ticketData->Level(), 0);
        EXPECT_EQ(datas.customersData->Level(), 0);
    }
    // The store is checked as well as the live objects, since old levels left there would come
    // back at the next start.
    EXPECT_EQ(std::get<std::int32_t>(*game.Store().Get("Price_Level0")), 0);
    EXPECT_EQ(std::get<std::int32_t>(*game.Store().Get("Speed_Level3")), 0);
    EXPECT_EQ(std::get<std::int32_t>(*game.Store().Get("Seat_Data_Level6")), 0);
}

}  // namespace
}  // namespace sp
