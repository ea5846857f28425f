/*
 * Checks which windows are open after startup and after each change of game state. Every case
 * boots a fresh harness, which ends in the main state, then switches through GameStateMgr and
 * compares the open list of WindowMgr with the expected names. The layers are checked by the
 * canvas each window's node hangs from.
 */
#include "core/GameStateMgr.h"
#include "support/GameHarness.h"
#include "ui/BaseWindow.h"
#include "ui/UIRootTwoD.h"
#include "ui/WindowMgr.h"

#include <gtest/gtest.h>

namespace sp {
namespace {

// Compared with the open list as a whole, so the order counts as well as the names.
const std::vector<std::string> MAIN_WINDOWS = {"EffectWindow", "GuideWindow", "MainWindow"};

TEST(StartupWindowsTest, StartUpEndsWithTheThreeMainWindowsOpenInOrderOnTheirLayers) {
    GameHarness game;
    game.Boot();
    EXPECT_FALSE(game.Logs().Contains(LogLevel::Error, ""));
    EXPECT_EQ(WindowMgr::Instance().OpenList(), MAIN_WINDOWS);
    UIRootTwoD& root = UIRootTwoD::Instance();
    EXPECT_EQ(WindowMgr::Instance().GetWindow("MainWindow")->GetNode()->Parent(), root.normalCanvas);
    EXPECT_EQ(WindowMgr::Instance().GetWindow("EffectWindow")->GetNode()->Parent(), root.tipCanvas);
    EXPECT_EQ(WindowMgr::Instance().GetWindow("GuideWindow")->GetNode()->Parent(), root.systemCanvas);
    EXPECT_TRUE(game.IsShown("MainWindow", "top"));
}

TEST(StartupWindowsTest, SwitchingToMainAgainClosesAndReopensTheMainWindows) {
    GameHarness game;
    game.Boot();
    game.Bus().Clear();
    // Startup already ended in this state. The repeated switch logs an error but is still carried
    // out, which is why the list below is full again.
    GameStateMgr::Instance().SwitchState(GameState::Main);
    EXPECT_TRUE(game.Logs().Contains(LogLevel::Error, "The Same State, Please Check Code"));
    EXPECT_EQ(WindowMgr::Instance().OpenList(), MAIN_WINDOWS);
    // The main screen went through its opening again: it asks for the time-away checks.
    EXPECT_EQ(game.Bus().Count(SendType::CheckOffline), 1);
}

TEST(StartupWindowsTest, EveryStateOpensItsOwnWindowsAndClosesTheOthers) {
    const std::vector<std::pair<GameState, std::vector<std::string>>> cases = {
        {GameState::Loading, {"LoadingWindow"}},
        {GameState::GameOver, {"GameOverWindow"}},
        {GameState::Battle, {"BattleWindow"}},
        {GameState::None, {}},
    };
    for (const auto& [state, windows] : cases) {
        // A new game per state, so each switch starts from the main windows and not from those of
        // the case before.
        GameHarness game;
        game.Boot();
        GameStateMgr::Instance().SwitchState(state);
        EXPECT_EQ(WindowMgr::Instance().OpenList(), windows) << GameStateName(state);
        EXPECT_FALSE(game.IsShown("MainWindow", "top"));
    }
}

}  // namespace
}  // namespace sp
