/*
 * Checks how the game state manager tracks the current and the previous state, and what it logs
 * when asked for a repeated or an undefined state.
 */
#include "core/GameStateMgr.h"
#include "platform/log/Log.h"
#include "support/FreshRunTest.h"

#include <gtest/gtest.h>

namespace sp {
namespace {

class GameStateMgrTest : public FreshRunTest {};

TEST_F(GameStateMgrTest, SwitchingRemembersThePreviousState) {
    GameStateMgr& states = GameStateMgr::Instance();
    states.SwitchState(GameState::Loading);
    states.SwitchState(GameState::Main);
    EXPECT_EQ(states.CurState(), GameState::Main);
    EXPECT_EQ(states.PreState(), GameState::Loading);
}

TEST_F(GameStateMgrTest, SwitchingToTheCurrentStateIsLoggedButCarriedOut) {
    LogCapture logs;
    GameStateMgr& states = GameStateMgr::Instance();
    states.SwitchState(GameState::Main);
    EXPECT_FALSE(logs.Contains(LogLevel::Error, "The Same State"));
    states.SwitchState(GameState::Main);
    EXPECT_EQ(logs.Count(LogLevel::Error, "The Same State, Please Check Code"), 1);
    // The repeated switch is carried out like any other, so Main also becomes the previous state
    // and the state before it is forgotten.
    EXPECT_EQ(states.PreState(), GameState::Main);
}

TEST_F(GameStateMgrTest, AnUndefinedStateIsLoggedWithItsValue) {
    LogCapture logs;
    // The cast produces a number without a named state; that number has to appear in the logged
    // text.
    GameStateMgr::Instance().SwitchState(static_cast<GameState>(9));
    EXPECT_TRUE(logs.Contains(LogLevel::Error, "Undefined:9"));
}

}  // namespace
}  // namespace sp
