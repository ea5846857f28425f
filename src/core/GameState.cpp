/*
 * Gives a game state as readable text.
 */
#include "core/GameState.h"

namespace sp {

std::string GameStateName(GameState state) {
    switch (state) {
        case GameState::None: return "None";
        case GameState::Loading: return "Loading";
        case GameState::Main: return "Main";
        case GameState::Battle: return "Battle";
        case GameState::GameOver: return "GameOver";
    }
    // Reached only by a value outside the enumerators: 7 gives "7".
    return std::to_string(static_cast<int>(state));
}

}  // namespace sp
