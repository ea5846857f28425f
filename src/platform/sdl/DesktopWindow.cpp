/*
 * Opens one SDL window with a renderer and runs a game in it until the window closes or a stop
 * signal comes. Open sets up SDL, window and renderer in that order, steps down to plainer
 * settings where the better ones fail, and hands out only a complete object. Run then repeats
 * three steps: drain the events, advance the game by the time gone, draw a frame. Pointer events
 * pass through ToScreen, which uses the same CurrentViewport as DrawFrame, so a press lands where
 * the picture shows it. The press owner in pointer_ and the saved windowed_ geometry are the state
 * that outlives a frame.
 */
#include "platform/sdl/DesktopWindow.h"

#include "platform/log/Log.h"
#include "platform/loop/StopSignal.h"

#include <SDL.h>

#include <algorithm>

namespace sp {

namespace {
// A longer stall (a dragged window, a debugger) is not made up for.
constexpr double MAX_FRAME_SECONDS = 0.25;
// Without a display-synced renderer the loop sleeps to about this rate.
constexpr double FALLBACK_FRAME_SECONDS = 1.0 / 60.0;
}  // namespace

// Two SDL events lead to each result, so one minimise can yield Hidden twice; Run filters out the
// repeats. Moves, resizes and focus changes fall through to None.
WindowChange ClassifyWindowEvent(std::uint8_t sdlWindowEvent) {
    switch (sdlWindowEvent) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN: return WindowChange::Hidden;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN: return WindowChange::Shown;
        default: return WindowChange::None;
    }
}

// Each side is raised on its own, without keeping the shape: 100 x 400 becomes 180 x 400.
WindowSize AtLeastMinimum(WindowSize size) {
    return {std::max(size.width, MIN_WINDOW_WIDTH), std::max(size.height, MIN_WINDOW_HEIGHT)};
}

std::unique_ptr<DesktopWindow> DesktopWindow::Open(const WindowOptions& options, std::string& error) {
    // SDL reads the scaling hint when a texture is created, so it has to be set before the first
    // one. The second hint keeps a full screen window up when it loses the focus.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    std::unique_ptr<DesktopWindow> window(new DesktopWindow());
    // From here on an early return destroys the half-built object, which is why the destructor
    // checks both handles before freeing them.
    if (!window->sdl_.Ok()) {
        error = window->sdl_.Error();
        return nullptr;
    }
    // SDL falls back to its invisible drivers when no display answers; a window there is only
    // wanted when asked for by name.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if ((driver == "offscreen" || driver == "dummy") && !SDL_getenv("SDL_VIDEODRIVER")) {
        error = "no display found";
        return nullptr;
    }
    // Smooth edges: where the machine has OpenGL, its renderer draws into a 4x multisampled
    // buffer (the park's polygons and the interface alike). Without it the window opens plain.
    const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    // The attributes must come before the window, since its pixel format is chosen when it is
    // created. The driver hint is read later, by SDL_CreateRenderer.
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 1);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 4);
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    const int x = options.position ? options.position->first : SDL_WINDOWPOS_CENTERED;
    const int y = options.position ? options.position->second : SDL_WINDOWPOS_CENTERED;
    window->window_ =
        SDL_CreateWindow(options.title.c_str(), x, y, options.width, options.height, flags | SDL_WINDOW_OPENGL);
    if (!window->window_) {
        Log::Warning("no multisampled OpenGL window ({}); edges stay hard", SDL_GetError());
        // The attributes are global SDL state and outlive the failed call, so they are taken back
        // before the plain window and its renderer are made.
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "");
        window->window_ = SDL_CreateWindow(options.title.c_str(), x, y, options.width, options.height, flags);
    }
    if (!window->window_) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_SetWindowMinimumSize(window->window_, MIN_WINDOW_WIDTH, MIN_WINDOW_HEIGHT);
    // The size in the options may be below the minimum. Raising it here means windowed_ is later
    // filled from the corrected window.
    window->KeepMinimumSize();
    window->renderer_ = SDL_CreateRenderer(window->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (window->renderer_) {
        // Tells Run that presenting a frame sets the pace. With the software renderer it stays
        // false and Run sleeps instead.
        window->vsync_ = true;
    } else {
        Log::Warning("no accelerated renderer ({}); drawing in software", SDL_GetError());
        window->renderer_ = SDL_CreateRenderer(window->window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!window->renderer_) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_SetRenderDrawBlendMode(window->renderer_, SDL_BLENDMODE_BLEND);
    // Recorded while the window is still windowed, so that Geometry has a real place and size to
    // give once full screen is on.
    window->windowed_ = window->Geometry();
    if (options.fullscreen) window->ToggleFullscreen();
    return window;
}

// The renderer draws into the window and so goes first. The member sdl_ is destroyed after this
// body, when both handles are already gone.
DesktopWindow::~DesktopWindow() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
}

// Measured on every call and never cached, so drawing and pointer positions both follow a resize
// or a full screen switch at once.
Viewport DesktopWindow::CurrentViewport() const {
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    return FitViewport(width, height);
}

// SDL_WINDOW_FULLSCREEN_DESKTOP contains the SDL_WINDOW_FULLSCREEN bit, so this test recognises
// the mode ToggleFullscreen asks for.
bool DesktopWindow::Fullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0; }

WindowGeometry DesktopWindow::Geometry() const {
    // In full screen SDL would report the size of the display, so the saved windowed values are
    // returned with only the flag changed.
    if (Fullscreen()) {
        WindowGeometry geometry = windowed_;
        geometry.fullscreen = true;
        return geometry;
    }
    WindowGeometry geometry;
    SDL_GetWindowPosition(window_, &geometry.x, &geometry.y);
    SDL_GetWindowSize(window_, &geometry.width, &geometry.height);
    return geometry;
}

void DesktopWindow::ToggleFullscreen() {
    const bool leaving = Fullscreen();
    // The geometry has to be saved before the switch; afterwards the windowed size can no longer
    // be asked for. Whether the window is full screen is read from SDL each time, so a failed
    // switch leaves no wrong state behind.
    if (!leaving) windowed_ = Geometry();
    if (SDL_SetWindowFullscreen(window_, leaving ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        Log::Warning("cannot {} full screen: {}", leaving ? "leave" : "go", SDL_GetError());
}

ScreenPoint DesktopWindow::ToScreen(float windowX, float windowY) const {
    // Window coordinates and renderer pixels differ on high-density displays.
    int ww = 1, wh = 1, rw = 1, rh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(renderer_, &rw, &rh);
    // With a window 540 wide and a renderer output of 1080, a windowX of 100 becomes pixel 200.
    // The max keeps a window size of 0 from dividing by zero.
    const float x = windowX * static_cast<float>(rw) / static_cast<float>(std::max(ww, 1));
    const float y = windowY * static_cast<float>(rh) / static_cast<float>(std::max(wh, 1));
    return WindowToScreen(CurrentViewport(), x, y);
}

void DesktopWindow::KeepMinimumSize() {
    WindowSize size;
    SDL_GetWindowSize(window_, &size.width, &size.height);
    const WindowSize wanted = AtLeastMinimum(size);
    // Setting the size raises another size event, which calls this again; the comparison ends that
    // chain once the wanted size holds.
    if (wanted != size) SDL_SetWindowSize(window_, wanted.width, wanted.height);
}

// pointer_ names the owner of the current press, and a new press is accepted only when there is
// none. While one finger is down, a second finger or the mouse is ignored, and that second finger
// stays ignored after the first lifts, until it is put down anew.
void DesktopWindow::RoutePointer(const SDL_Event& event, DesktopGame& game) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION: {
            // Touches arrive as finger events too; their mouse copies are dropped.
            const bool touch = (event.type == SDL_MOUSEMOTION ? event.motion.which : event.button.which) == SDL_TOUCH_MOUSEID;
            if (touch) return;
            if (event.type == SDL_MOUSEMOTION) {
                // Motion without a press begun by the mouse is mere hovering and does not reach
                // the game.
                if (pointer_ == Pointer::Mouse)
                    game.PressMove(ToScreen(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
                return;
            }
            if (event.button.button != SDL_BUTTON_LEFT) return;
            const ScreenPoint point = ToScreen(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
            if (event.type == SDL_MOUSEBUTTONDOWN && pointer_ == Pointer::None) {
                pointer_ = Pointer::Mouse;
                game.PressDown(point);
            } else if (event.type == SDL_MOUSEBUTTONUP && pointer_ == Pointer::Mouse) {
                pointer_ = Pointer::None;
                game.PressUp(point);
            }
            return;
        }
        default: {
            int ww = 1, wh = 1;
            SDL_GetWindowSize(window_, &ww, &wh);
            // SDL gives finger positions as shares of the window, while ToScreen wants window
            // coordinates: 0.5 in a window 540 wide is 270.
            const ScreenPoint point = ToScreen(event.tfinger.x * static_cast<float>(ww), event.tfinger.y * static_cast<float>(wh));
            if (event.type == SDL_FINGERDOWN && pointer_ == Pointer::None) {
                pointer_ = Pointer::Finger;
                fingerId_ = event.tfinger.fingerId;
                game.PressDown(point);
                return;
            }
            if (pointer_ != Pointer::Finger || event.tfinger.fingerId != fingerId_) return;
            if (event.type == SDL_FINGERMOTION) {
                game.PressMove(point);
            } else if (event.type == SDL_FINGERUP) {
                pointer_ = Pointer::None;
                game.PressUp(point);
            }
            return;
        }
    }
}

void DesktopWindow::DrawFrame(DesktopGame& game) {
    SDL_RenderSetViewport(renderer_, nullptr);
    // The game draws only inside the letterboxed area, so this black is what shows in the bars
    // around it.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    const Viewport v = CurrentViewport();
    const SDL_Rect rect{v.x, v.y, v.width, v.height};
    SDL_RenderSetViewport(renderer_, &rect);
    game.Draw(renderer_, v);
    SDL_RenderPresent(renderer_);
}

void DesktopWindow::Run(DesktopGame& game) {
    bool running = true;
    bool hidden = false;
    Uint64 last = SDL_GetPerformanceCounter();
    const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
    while (running) {
        SDL_Event event;
        // Testing running here leaves the remaining events unread after a quit, so nothing reaches
        // the game once Close was called.
        while (running && SDL_PollEvent(&event)) {
            switch (event.type) {
                case SDL_QUIT:
                    game.Close();
                    running = false;
                    break;
                case SDL_WINDOWEVENT: {
                    if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) KeepMinimumSize();
                    // Only a change is passed on: a restored window also reports being shown.
                    const WindowChange change = ClassifyWindowEvent(event.window.event);
                    // Passes only when the new state differs from the old. At the start hidden is
                    // false, so the first Shown is dropped, and of Hidden, Hidden, Shown the game
                    // hears the first and the last.
                    if (change == WindowChange::None || (change == WindowChange::Hidden) == hidden) break;
                    hidden = change == WindowChange::Hidden;
                    game.SetVisible(!hidden);
                    break;
                }
                case SDL_MOUSEBUTTONDOWN:
                case SDL_MOUSEBUTTONUP:
                case SDL_MOUSEMOTION:
                case SDL_FINGERDOWN:
                case SDL_FINGERUP:
                case SDL_FINGERMOTION: RoutePointer(event, game); break;
                case SDL_KEYDOWN:
                    // Key repeat is ignored, or holding F11 would flip in and out of full screen.
                    if (event.key.repeat) break;
                    if (event.key.keysym.sym == SDLK_F11 ||
                        (event.key.keysym.sym == SDLK_RETURN && (event.key.keysym.mod & KMOD_ALT)))
                        ToggleFullscreen();
                    else if (event.key.keysym.sym == SDLK_ESCAPE)
                        game.Back();
                    else if (event.key.keysym.sym == SDLK_m && !(event.key.keysym.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)))
                        game.ToggleSound();
                    break;
                case SDL_MOUSEWHEEL: {
                    // A flipped wheel reports the opposite sign, so -1.5 notches become 1.5 and
                    // the direction means the same on every setup.
                    const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
                    game.Scroll(ToScreen(static_cast<float>(event.wheel.mouseX), static_cast<float>(event.wheel.mouseY)),
                                flip * event.wheel.preciseY);
                    break;
                }
                default: break;
            }
        }
        // A stop signal ends the game as closing the window does.
        if (running && StopSignal::Requested()) {
            game.Close();
            running = false;
        }
        if (!running) break;

        const Uint64 now = SDL_GetPerformanceCounter();
        // After a stall of 3 seconds the game advances by 0.25 and the rest is dropped.
        const double elapsed = std::min(static_cast<double>(now - last) / ticksPerSecond, MAX_FRAME_SECONDS);
        last = now;
        // last was already moved on, so hidden time never piles up for the game. Events are still
        // polled between sleeps, which is how the return of the window is noticed.
        if (hidden) {
            // A phone application sent to the background does not run; neither does this one.
            SDL_Delay(50);
            continue;
        }
        game.Advance(elapsed);
        DrawFrame(game);
        // Sleeps for what is left of the frame, cut to whole milliseconds: 4 ms spent of 16.67
        // leaves a sleep of 12.
        if (!vsync_) {
            const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / ticksPerSecond;
            if (spent < FALLBACK_FRAME_SECONDS)
                SDL_Delay(static_cast<Uint32>((FALLBACK_FRAME_SECONDS - spent) * 1000.0));
        }
    }
}

}  // namespace sp
