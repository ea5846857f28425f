/*
 * Sets up a software renderer on an in-memory surface and takes both down again. When a step
 * fails, the half-built object's destructor frees whatever was already made.
 */
#include "platform/sdl/Offscreen.h"

#include "platform/sdl/SoftwareTarget.h"

#include <SDL.h>

namespace sp {

std::unique_ptr<Offscreen> Offscreen::Create(int width, int height, std::string& error) {
    std::unique_ptr<Offscreen> o(new Offscreen());
    if (!o->sdl_.Ok()) {
        error = o->sdl_.Error();
        return nullptr;
    }
    // The format a desktop window has: textures blend onto it on the renderer's fast paths.
    o->surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
    if (o->surface_) o->renderer_ = SDL_CreateSoftwareRenderer(o->surface_);
    if (!o->renderer_) {
        error = SDL_GetError();
        return nullptr;
    }
    SoftwareTarget::Register(o->renderer_, o->surface_);
    o->width_ = width;
    o->height_ = height;
    SDL_SetRenderDrawBlendMode(o->renderer_, SDL_BLENDMODE_BLEND);
    return o;
}

Offscreen::~Offscreen() {
    if (renderer_) {
        // Teardown runs opposite to Create: the registration is dropped while the renderer still
        // exists, and the surface goes last because the renderer draws into it.
        SoftwareTarget::Unregister(renderer_);
        SDL_DestroyRenderer(renderer_);
    }
    if (surface_) SDL_FreeSurface(surface_);
}

}  // namespace sp
