#pragma once

#include <SDL.h>

namespace sp {

// The picture a software renderer made for a surface draws into, for code that writes rows of
// pixels there itself instead of handing the renderer one small rectangle at a time. Only
// renderers whose surface was made known here have one.
class SoftwareTarget {
public:
    static void Register(SDL_Renderer* renderer, SDL_Surface* surface);
    static void Unregister(SDL_Renderer* renderer);
    // The renderer's 32-bit picture, with everything it was asked to draw so far drawn into it,
    // and `area` (the renderer's viewport) inside it; nullptr where pixels cannot be written
    // directly (another renderer, a render target or clip set, another format, a scale).
    static SDL_Surface* Ready(SDL_Renderer* renderer, SDL_Rect& area);
};

}  // namespace sp
