#include "core/GameStateMgr.h"
#include "economy/DataMgr.h"
#include "core/Launch.h"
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
    game.Bus().Clear();

    game.Pause(true);
    EXPECT_EQ(game.Bus().Sequence(), std::vector<SendType>{SendType::SaveLastTime});
    game.Pause(false);
    EXPECT_EQ(game.Bus().Count(SendType::SaveLastTime), 1);

    game.Bus().Clear();
    game.Focus(false);
    game.Focus(true);
    const std::vector<SendType> returns{SendType::SaveLastTime, SendType::CheckOffline};
    EXPECT_EQ(game.Bus().Sequence(returns), returns);
}

TEST(LaunchTest, ASecondLaunchRemovesItselfAndTheFirstKeepsWorking) {
    GameHarness game;
    game.Boot();
    Node* second = Scene::Get().CreateRoot("SecondLaunch");
    second->AddComponent<Launch>();
    EXPECT_TRUE(game.Logs().Contains(LogLevel::Warning, "has instance destory Launch"));
    game.Tick();
    EXPECT_EQ(Scene::Get().Find("SecondLaunch"), nullptr);
    EXPECT_EQ(&Launch::Instance(), game.Host().GetLaunch());
    EXPECT_EQ(GameStateMgr::Instance().PreState(), GameState::None);
}

TEST(LaunchTest, RestartKeepsTheStoreAndStartsFresh) {
    GameHarness game;
    game.Boot();
    game.Store().Set("Probe", 7);
    game.Restart();
    EXPECT_EQ(GameStateMgr::Instance().CurState(), GameState::Main);
    EXPECT_EQ(GameStateMgr::Instance().PreState(), GameState::None);
    EXPECT_EQ(std::get<std::int32_t>(*game.Store().Get("Probe")), 7);
}

TEST(LaunchTest, ResetLevelPutsEveryParkItemOfEveryWorldBackToZero) {
    GameHarness::Options options;
    options.savedValues = {{"Price_Level0", 12}, {"Speed_Level3", 7}, {"Seat_Data_Level6", 9}};
    GameHarness game(options);
    game.Boot();
    Launch::Instance().ResetLevel();
    for (const Datas& datas : DataMgr::Instance().GetDatasList()) {
        EXPECT_EQ(datas.liftData->Level(), 0);
        EXPECT_EQ(datas.ticketData->Level(), 0);
        EXPECT_EQ(datas.customersData->Level(), 0);
    }
    EXPECT_EQ(std::get<std::int32_t>(*game.Store().Get("Price_Level0")), 0);
    EXPECT_EQ(std::get<std::int32_t>(*game.Store().Get("Speed_Level3")), 0);
    EXPECT_EQ(std::get<std::int32_t>(*game.Store().Get("Seat_Data_Level6")), 0);
}

}  // namespace
}  // namespace sp
