/*
 * Swaps the scene behind a loading state: LoadScene enters Loading, then replaces the scene either
 * at once or in a routine on CoDelegator, and finally enters the requested state. Calling
 * LoadSceneSyn directly skips the Loading state.
 */
#include "core/LoadSceneMgr.h"

#include "core/CoDelegator.h"
#include "core/GameStateMgr.h"
#include "core/Send.h"
#include "platform/assets/NodeTemplate.h"
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"

namespace sp {

void LoadSceneMgr::LoadScene(const std::string& sceneName, GameState nextState, bool syn) {
    GameStateMgr::Instance().SwitchState(GameState::Loading);
    if (syn) {
        LoadSceneSyn(sceneName, nextState);
    } else {
        CoDelegator::Instance().Run(LoadSceneAsyn(sceneName, nextState), "LoadSceneAsyn");
    }
}

void LoadSceneMgr::LoadSceneSyn(const std::string& sceneName, GameState nextState) {
    ReplaceScene(sceneName);
    GameStateMgr::Instance().SwitchState(nextState);
}

// The name is taken by value because the routine resumes a frame later, when a reference to the
// caller's string could dangle.
Routine LoadSceneMgr::LoadSceneAsyn(std::string sceneName, GameState nextState) {
    // The load itself is synchronous; one frame at progress 0 lets the loading window show.
    Send::SendMsg(SendType::LoadingProgress, {0.0f});
    co_await NextFrame{};
    ReplaceScene(sceneName);
    GameStateMgr::Instance().SwitchState(nextState);
}

void LoadSceneMgr::ReplaceScene(const std::string& sceneName) {
    const auto scene = NodeTemplate::Load("scene/" + sceneName);
    if (!scene) {
        // The check comes before anything is replaced, so the loaded scene stays as it was.
        Log::Error("LoadScene: no scene " + sceneName);
        return;
    }
    std::vector<std::unique_ptr<Node>> roots;
    roots.push_back(scene->Instantiate());
    Scene::Get().Load(std::move(roots));
}

}  // namespace sp
