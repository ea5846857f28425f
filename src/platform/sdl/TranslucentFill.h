#pragma once

#include "platform/assets/Sprite.h"
#include "platform/sdl/ScratchTexture.h"

#include <SDL.h>

namespace sp {

// Blends an upright rectangle of one see-through colour over the picture on SDL's software
// renderer, pixel for pixel as its own fill does, several times faster: the pixels under it are
// read back once, blended through a table per channel and copied back. The renderer divides
// three times per pixel instead.
class TranslucentFill {
public:
    explicit TranslucentFill(SDL_Renderer* renderer)
        : renderer_(renderer), texture_(renderer, SDL_PIXELFORMAT_RGB888, SDL_BLENDMODE_NONE) {}

    // Fills `rect` (in the viewport, clipped as the renderer clips); false where it cannot (not
    // the software renderer, a picture of another format, an opaque colour, a small rectangle),
    // and the caller fills it the renderer's way.
    bool Fill(const SDL_Rect& rect, Rgba color);

private:
    SDL_Renderer* renderer_;
    ScratchTexture texture_;  // the blended pixels, copied back as they are
};

}  // namespace sp
