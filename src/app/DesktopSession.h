#pragma once

#include "platform/sdl/DesktopWindow.h"
#include "platform/sdl/ParkRenderer.h"
#include "platform/sdl/SceneRenderer.h"

namespace sp {

class GameHost;

// The game as the desktop loop drives it: frames from real time, presses to the interface first
// and then to the park, pictures of the current scene.
class DesktopSession final : public DesktopGame {
public:
    DesktopSession(GameHost& host, SDL_Renderer* renderer);

    void Advance(double realSeconds) override;
    void Draw(SDL_Renderer* renderer, const Viewport& viewport) override;
    void PressDown(const ScreenPoint& point) override;
    void PressMove(const ScreenPoint& point) override;
    void PressUp(const ScreenPoint& point) override;
    void Back() override;
    void ToggleSound() override;
    void Scroll(const ScreenPoint& point, float notches) override;
    // Hidden: the game is paused and loses focus, as a phone application sent to the background;
    // shown again: it resumes and gains focus, which counts the time away.
    void SetVisible(bool visible) override;
    // A visible window is hidden first, then the game writes its save.
    void Close() override;

    // What the park picture is made of now.
    static ParkFrame CurrentParkFrame();
    // Tells the game how large its screen is and fits the park camera to it.
    static void ApplyScreenSize(const Viewport& viewport);

    SceneRenderer& Renderer() { return scene_; }

    // The banner shown while the save cannot be written (a key of the language table).
    static constexpr const char* SAVE_FAILED_TEXT =
        "The game cannot be saved: the disk is full or the save file is read-only. Progress is not kept until saving works again.";

private:
    // Shows or takes down the banner when writing the save starts or stops failing.
    void ShowSaveState();

    GameHost& host_;
    SceneRenderer scene_;
    bool visible_ = true;
    bool saveFailing_ = false;
};

}  // namespace sp
