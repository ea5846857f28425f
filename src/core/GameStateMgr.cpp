#include "core/GameStateMgr.h"

#include "platform/log/Log.h"

namespace sp {

void GameStateMgr::SwitchState(GameState state) {
    // Switching to the current state is a caller's mistake, but it is carried out all the same.
    if (state == curState) Log::Error("The Same State, Please Check Code");
    preState = curState;
    curState = state;
    const int value = static_cast<int>(state);
    if (value < 0 || value >= GAME_STATE_COUNT) Log::Error("Undefined:" + std::to_string(value));
}

}  // namespace sp
