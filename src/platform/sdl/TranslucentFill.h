#pragma once

#include "platform/assets/Sprite.h"

#include <SDL.h>

namespace sp {

// Blends an upright rectangle of one see-through colour over the picture on SDL's software
// renderer, pixel for pixel as its own fill does, several times faster: the pixels under it are
// read back once, blended through a table per channel and copied back. The renderer divides
// three times per pixel instead.
class TranslucentFill {
public:
    explicit TranslucentFill(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~TranslucentFill();
    TranslucentFill(const TranslucentFill&) = delete;
    TranslucentFill& operator=(const TranslucentFill&) = delete;

    // Fills `rect` (in the viewport, clipped as the renderer clips); false where it cannot (not
    // the software renderer, a picture of another format, an opaque colour, a small rectangle),
    // and the caller fills it the renderer's way.
    bool Fill(const SDL_Rect& rect, Rgba color);

private:
    SDL_Renderer* renderer_;
    SDL_Texture* texture_ = nullptr;  // the blended pixels, copied back as they are
    int width_ = 0, height_ = 0;
};

}  // namespace sp
