/*
 * Carries out a change of game state: it records the old and new state, closes the windows of all
 * state groups, then opens those of the new one. Entering the main state also links OfflineMgr to
 * the collect window, and entering battle starts BattleMgr.
 */
#include "core/GameStateMgr.h"

#include "economy/OfflineMgr.h"
#include "park/BattleMgr.h"
#include "platform/log/Log.h"
#include "ui/BattleWindow.h"
#include "ui/CollectWindow.h"
#include "ui/EffectWindow.h"
#include "ui/GameOverWindow.h"
#include "ui/GuideWindow.h"
#include "ui/LoadingWindow.h"
#include "ui/MainWindow.h"
#include "ui/WindowMgr.h"

namespace sp {

void GameStateMgr::SwitchState(GameState state) {
    // Switching to the current state is a caller's mistake, but it is carried out all the same.
    if (state == curState) Log::Error("The Same State, Please Check Code");
    // Both states are recorded before any window closes or opens, so code run by those calls
    // already sees the new state. Switching to the current state makes the two equal.
    preState = curState;
    curState = state;
    WindowMgr& windows = WindowMgr::Instance();
    // Closing comes first; after the switch it would also close the windows just opened.
    for (int group = 0; group < GAME_STATE_COUNT; ++group) windows.CloseGroupWindow(group);
    switch (state) {
        case GameState::None:
            break;
        case GameState::Loading:
            windows.OpenWindow<LoadingWindow>();
            break;
        case GameState::Main:
            // Set before the main screen's opening asks for the first offline check.
            OfflineMgr::Instance().SetOfferHook([](double total) {
                // Without a collect window at that moment, the hook does nothing with the total.
                if (CollectWindow* collect = CollectWindow::Instance()) collect->SetData(CollectType::Offline, total);
            });
            windows.OpenWindow<EffectWindow>();
            windows.OpenWindow<GuideWindow>();
            windows.OpenWindow<MainWindow>();
            break;
        case GameState::Battle:
            windows.OpenWindow<BattleWindow>();
            BattleMgr::Instance().StartBattle();
            break;
        case GameState::GameOver:
            windows.OpenWindow<GameOverWindow>();
            break;
        default:
            Log::Error("Undefined:" + std::to_string(static_cast<int>(state)));
            break;
    }
}

}  // namespace sp
