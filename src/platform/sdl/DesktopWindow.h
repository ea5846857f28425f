#pragma once

#include "platform/sdl/Letterbox.h"
#include "platform/sdl/SdlSystem.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

struct SDL_Renderer;
struct SDL_Window;
union SDL_Event;

namespace sp {

// What the desktop loop drives: the game's frames, its drawing and the application events.
class DesktopGame {
public:
    virtual ~DesktopGame() = default;
    // Real time since the last call; the game steps its fixed frames from it.
    virtual void Advance(double realSeconds) = 0;
    // Draws one picture into the viewport (the renderer's viewport is already set to it).
    virtual void Draw(SDL_Renderer* renderer, const Viewport& viewport) = 0;
    // The primary mouse button or a finger went down on the game's screen, moved while down,
    // and came up again.
    virtual void PressDown(const ScreenPoint& point) = 0;
    virtual void PressMove(const ScreenPoint& point) = 0;
    virtual void PressUp(const ScreenPoint& point) = 0;
    // The back key (Escape), as a phone's back button.
    virtual void Back() = 0;
    // The mute key (M).
    virtual void ToggleSound() = 0;
    // The mouse wheel turned over the game's screen, in notches (positive: away from the player).
    virtual void Scroll(const ScreenPoint& point, float notches) = 0;
    // The window was minimised or hidden (false), or came back (true): what going to the
    // background and returning are for a phone application.
    virtual void SetVisible(bool visible) = 0;
    // The window is closing: the game writes what it must; the loop ends after this.
    virtual void Close() = 0;
};

// What a window event means to the game. A change of keyboard focus is none: the window stays
// on screen and the game keeps running in it.
enum class WindowChange { None, Hidden, Shown };
// `sdlWindowEvent` is an SDL_WindowEventID.
WindowChange ClassifyWindowEvent(std::uint8_t sdlWindowEvent);

// The smallest window the game is laid out for; some window managers ignore the minimum a window
// asks for, so a smaller size is set back to it.
constexpr int MIN_WINDOW_WIDTH = 180;
constexpr int MIN_WINDOW_HEIGHT = 320;
struct WindowSize {
    int width = 0;
    int height = 0;
    bool operator==(const WindowSize&) const = default;
};
WindowSize AtLeastMinimum(WindowSize size);
// Where the window is and how big, when it is not full screen (what is worth remembering).
struct WindowGeometry {
    int x = 0;
    int y = 0;
    int width = 540;
    int height = 960;
    bool fullscreen = false;
    bool operator==(const WindowGeometry&) const = default;
};

struct WindowOptions {
    std::string title = "Splash Park";
    int width = 540;
    int height = 960;
    // Unset: centred on the screen.
    std::optional<std::pair<int, int>> position;
    bool fullscreen = false;
};

// The desktop window and its renderer, and the loop that runs a game in it: events are passed
// on as they come, the game advances by the real time gone, and a picture is drawn once per
// display refresh (the renderer waits for it).
class DesktopWindow {
public:
    // Nothing, with `error` set, when there is no display to open a window on.
    static std::unique_ptr<DesktopWindow> Open(const WindowOptions& options, std::string& error);
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    // Runs until the window is closed or a stop signal comes.
    void Run(DesktopGame& game);

    SDL_Renderer* Renderer() const { return renderer_; }
    // The letterboxed game area in renderer pixels.
    Viewport CurrentViewport() const;
    // The windowed place and size (kept from before full screen) and whether it is full screen.
    WindowGeometry Geometry() const;

private:
    DesktopWindow() : sdl_(SdlSystem::Video | SdlSystem::Events) {}
    // A point in window coordinates as a point of the game's screen.
    ScreenPoint ToScreen(float windowX, float windowY) const;
    void DrawFrame(DesktopGame& game);
    // F11 and Alt+Enter switch between the window and the whole screen.
    void ToggleFullscreen();
    bool Fullscreen() const;

    // Mouse and finger events as the game's presses: one press at a time, by the pointer that
    // began it.
    void RoutePointer(const SDL_Event& event, DesktopGame& game);
    void KeepMinimumSize();

    SdlSystem sdl_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool vsync_ = false;
    enum class Pointer { None, Mouse, Finger };
    Pointer pointer_ = Pointer::None;
    std::int64_t fingerId_ = 0;
    // The window's place and size before it went full screen.
    WindowGeometry windowed_;
};

}  // namespace sp
