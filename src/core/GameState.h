#pragma once

#include <string>

namespace sp {

enum class GameState { None = 0, Loading = 1, Main = 2, Battle = 3, GameOver = 4 };

// Number of GameState members; window groups 0 to this minus one belong to the game states.
inline constexpr int GAME_STATE_COUNT = 5;

std::string GameStateName(GameState state);

}  // namespace sp
