#pragma once

#include "core/GameState.h"
#include "core/Singleton.h"

namespace sp {

// Switches the game state and, with it, the windows that belong to each state.
class GameStateMgr : public Singleton<GameStateMgr> {
public:
    void Init() {}
    void Clear() {}

    void SwitchState(GameState state);

    GameState CurState() const { return curState; }
    GameState PreState() const { return preState; }

private:
    GameState curState = GameState::None;
    GameState preState = GameState::None;
};

}  // namespace sp
