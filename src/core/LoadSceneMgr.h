#pragma once

#include "core/GameState.h"
#include "core/Singleton.h"
#include "platform/loop/Routine.h"

#include <string>

namespace sp {

// Replaces the loaded scene with the scene template "scene/<name>" and then enters a game
// state. The game itself stays in one scene; this serves tools and later content.
class LoadSceneMgr : public Singleton<LoadSceneMgr> {
public:
    void Init() {}
    void Clear() {}

    void LoadScene(const std::string& sceneName, GameState nextState, bool syn);
    void LoadSceneSyn(const std::string& sceneName, GameState nextState);
    // Posts the load progress every frame while it is below 1, then enters the next state.
    Routine LoadSceneAsyn(std::string sceneName, GameState nextState);

private:
    static void ReplaceScene(const std::string& sceneName);
};

}  // namespace sp
