/*
 * Passes the desktop loop's time, presses and visibility on to the GameHost and draws the scene as
 * it stands. The session holds only a reference to the host, which has to outlive it. Draw keeps a
 * fixed order, first the screen size, then the save banner, then the picture, so that both are
 * current in the frame being drawn.
 */
#include "app/DesktopSession.h"

#include "app/GameHost.h"
#include "platform/device/Device.h"
#include "platform/log/Log.h"
#include "tables/RefLanguage.h"
#include "platform/look/Camera.h"
#include "platform/look/Light.h"
#include "platform/loop/Time.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"

namespace sp {

DesktopSession::DesktopSession(GameHost& host, SDL_Renderer* renderer) : host_(host), scene_(renderer) {}

void DesktopSession::Advance(double realSeconds) { host_.AdvanceRealTime(realSeconds); }

ParkFrame DesktopSession::CurrentParkFrame() {
    ParkFrame frame;
    frame.camera = Camera::Main();
    for (const auto& root : Scene::Get().Roots()) {
        // These are plain pointers into the scene, so the frame is gathered anew for each picture.
        frame.roots.push_back(root.get());
        if (root->Name() == "Directional Light" && !frame.sun) frame.sun = root->GetComponent<Light>();
    }
    // The lift's chairs hang from a cable along their path.
    frame.cablePaths = {"LiftPath"};
    frame.time = Time::UnscaledTime();
    return frame;
}

void DesktopSession::ApplyScreenSize(const Viewport& viewport) {
    Device::SetScreenSize(viewport.width, viewport.height);
    // RunDesktop calls this before the game boots, when there may be no camera yet; Draw repeats
    // it and fits the camera then.
    if (Camera* camera = Camera::Main()) camera->SetPixelSize(viewport.width, viewport.height);
}

void DesktopSession::Draw(SDL_Renderer*, const Viewport& viewport) {
    ApplyScreenSize(viewport);
    ShowSaveState();
    scene_.Draw(CurrentParkFrame(), viewport);
}

void DesktopSession::PressDown(const ScreenPoint& point) { host_.PressDown({point.x, point.y}); }

void DesktopSession::PressMove(const ScreenPoint& point) { host_.PressMove({point.x, point.y}); }

void DesktopSession::PressUp(const ScreenPoint& point) { host_.PressUp({point.x, point.y}); }

void DesktopSession::Back() { host_.Back(); }

void DesktopSession::ToggleSound() { host_.ToggleMusic(); }

void DesktopSession::Scroll(const ScreenPoint& point, float notches) { host_.Scroll({point.x, point.y}, notches); }

void DesktopSession::SetVisible(bool visible) {
    // A repeated state does nothing, so closing a hidden window does not pause the game twice.
    if (visible == visible_) return;
    visible_ = visible;
    if (visible) {
        host_.SetPaused(false);
        host_.SetFocused(true);
    } else {
        host_.SetPaused(true);
        host_.SetFocused(false);
    }
}

void DesktopSession::Close() {
    SetVisible(false);
    host_.Shutdown();
}

void DesktopSession::ShowSaveState() {
    const auto error = host_.Store().WriteError();
    // Draw asks for each picture, so only a change goes further: one log line per spell of
    // failures, even if the error text changes meanwhile.
    if (error.has_value() == saveFailing_) return;
    saveFailing_ = error.has_value();
    if (saveFailing_) {
        Log::Error("the save cannot be written ({}); the game goes on and tries again every frame", *error);
        scene_.SetNotice(RefLanguage::GetValue(SAVE_FAILED_TEXT));
    } else {
        Log::Info("the save is written again");
        scene_.SetNotice("");
    }
}

}  // namespace sp
