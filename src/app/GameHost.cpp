#include "app/GameHost.h"

#include "app/GameComponents.h"
#include "core/Launch.h"
#include "core/LocalSave.h"
#include "core/Send.h"
#include "core/SettingsMgr.h"
#include "economy/MapMgr.h"
#include "park/EffectMgr.h"
#include "park/LiftMgr.h"
#include "park/ParkScene.h"
#include "platform/device/Clock.h"
#include "platform/input/Input.h"
#include "platform/loop/StopSignal.h"
#include "platform/loop/Time.h"
#include "platform/scene/Scene.h"
#include "platform/services/NotificationService.h"
#include "services/HWManager.h"
#include "services/StatsSdkMgr.h"
#include "platform/ui/EventSystem.h"
#include "ui/UIRootTwoD.h"
#include "ui/WindowMgr.h"

namespace sp {

GameHost::GameHost(KeyValueStore& store_) : store(store_) { LocalSave::SetStore(&store); }

GameHost::~GameHost() {
    Shutdown();
    LocalSave::SetStore(nullptr);
}

void GameHost::Boot() {
    Input::Reset();
    RegisterGameComponents();
    // The start scene: the park content (before any manager looks it up), the interface root
    // and the start-up component.
    ParkScene::Load();
    Scene::Get().CreateRoot("UIRoot2D")->AddComponent<UIRootTwoD>();
    Node* node = Scene::Get().CreateRoot("Launch");
    launch = node->AddComponent<Launch>();
    Scene::Get().CreateRoot("HWManager")->AddComponent<HWManager>();
    Scene::Get().CreateRoot("StatsSdkMgr")->AddComponent<StatsSdkMgr>();
}

void GameHost::Frame() {
    // A set clock (tests, headless runs from a given moment) moves on with the simulated time.
    if (Clock::IsManual()) Clock::AdvanceManual(Time::UnscaledDeltaTime());
    Input::BeginFrame();
    // A press the interface did not take reaches the park, as a phone's touch would.
    if (const auto press = Input::PressPosition()) {
        if (EffectMgr::Exists()) EffectMgr::Instance().OnPress();
        if (LiftMgr::Exists()) LiftMgr::Instance().Click({press->x, press->y, 0});
    }
    Scene::Get().Update();
    store.EndFrame();
    ++frames;
}

void GameHost::Step() {
    loop.Step([this] { Frame(); });
}

std::int64_t GameHost::StepFrames(std::int64_t count) {
    std::int64_t ran = 0;
    for (; ran < count && !StopSignal::Requested(); ++ran) Step();
    return ran;
}

int GameHost::AdvanceRealTime(double seconds) {
    return loop.Advance(seconds, [this] { Frame(); });
}

bool GameHost::Press(const Vec2& screen) {
    const bool taken = PressDown(screen);
    PressUp(screen);
    return taken;
}

bool GameHost::PressDown(const Vec2& screen) {
    pressOnInterface = false;
    if (frontLayer && frontLayer(screen)) return true;
    pressOnInterface = EventSystem::PressDown(screen);
    if (pressOnInterface) return true;
    Input::FeedPress(screen);
    return false;
}

bool GameHost::Back() { return WindowMgr::Exists() && WindowMgr::Instance().CloseFrontPopup(); }

void GameHost::ToggleMusic() {
    if (SettingsMgr::Exists()) Send::SendMsg(SendType::MusicStateChange, {!SettingsMgr::Instance().OpenMusic()});
}

bool GameHost::Scroll(const Vec2& screen, float notches) {
    // About half a list row per notch, in reference canvas units.
    constexpr float CANVAS_UNITS_PER_NOTCH = 120.0f;
    return EventSystem::Scroll(screen, -notches * CANVAS_UNITS_PER_NOTCH);
}

bool GameHost::ChooseWorld(int world) {
    if (!launch || !launch->Initialised()) return false;
    MapMgr& maps = MapMgr::Instance();
    if (world < 0 || world >= maps.GetMapCount() || !maps.IsMapUnLocked(world)) return false;
    maps.SetCurrentMap(world);
    return maps.CurrentMapId() == world;
}

void GameHost::PressMove(const Vec2& screen) {
    if (pressOnInterface) EventSystem::PressMove(screen);
}

void GameHost::PressUp(const Vec2& screen) {
    if (pressOnInterface) EventSystem::PressUp(screen);
    pressOnInterface = false;
}

void GameHost::SetPaused(bool paused) {
    Scene::Get().SendApplicationPause(paused);
    if (paused) {
        store.Flush();
        BackUp();
    }
}

void GameHost::SetFocused(bool focused) {
    Scene::Get().SendApplicationFocus(focused);
    if (!focused) store.Flush();
}

void GameHost::Shutdown() {
    if (shutDown) return;
    shutDown = true;
    if (StatsSdkMgr* stats = Scene::Get().FindComponent<StatsSdkMgr>()) stats->OnApplicationQuit();
    // Reminders scheduled while the game was away are handed on (or dropped) as it ends.
    NotificationService::Get().Exit();
    store.Flush();
    BackUp();
}

void GameHost::BackUp() {
    // A close is a pause and an exit in one moment: one backup for both, so the older
    // generations are not pushed out by copies of the same state.
    if (backedUpAtFrame == frames) return;
    backedUpAtFrame = frames;
    store.Backup();
}

}  // namespace sp
