#pragma once

#include "platform/sdl/Letterbox.h"
#include "platform/sdl/SdlSystem.h"

#include <memory>
#include <string>

struct SDL_Renderer;
struct SDL_Surface;

namespace sp {

// A software renderer drawing into memory: pictures without a window or a display (screenshots,
// tests, benchmarks).
class Offscreen {
public:
    // Nothing, with `error` set, when SDL cannot start.
    static std::unique_ptr<Offscreen> Create(int width, int height, std::string& error);
    ~Offscreen();
    Offscreen(const Offscreen&) = delete;
    Offscreen& operator=(const Offscreen&) = delete;

    SDL_Renderer* Renderer() const { return renderer_; }
    SDL_Surface* Surface() const { return surface_; }
    Viewport FullViewport() const { return {0, 0, width_, height_}; }

private:
    Offscreen() : sdl_(0) {}

    SdlSystem sdl_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    int width_ = 0, height_ = 0;
};

}  // namespace sp
