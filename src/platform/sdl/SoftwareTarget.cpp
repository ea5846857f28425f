/*
 * Keeps renderer and surface pairs in a list guarded by a mutex. Ready looks a surface up, turns
 * down renderer states in which direct writes would not match normal drawing, and flushes before
 * handing it out.
 */
#include "platform/sdl/SoftwareTarget.h"

#include <mutex>
#include <utility>
#include <vector>

namespace sp {

namespace {

std::mutex known;
std::vector<std::pair<SDL_Renderer*, SDL_Surface*>> targets;

SDL_Surface* Find(SDL_Renderer* renderer) {
    std::lock_guard lock(known);
    for (const auto& [r, surface] : targets)
        if (r == renderer) return surface;
    return nullptr;
}

}  // namespace

void SoftwareTarget::Register(SDL_Renderer* renderer, SDL_Surface* surface) {
    std::lock_guard lock(known);
    targets.emplace_back(renderer, surface);
}

void SoftwareTarget::Unregister(SDL_Renderer* renderer) {
    std::lock_guard lock(known);
    // An entry left behind would give its old surface to a later renderer at the same address.
    std::erase_if(targets, [renderer](const auto& entry) { return entry.first == renderer; });
}

SDL_Surface* SoftwareTarget::Ready(SDL_Renderer* renderer, SDL_Rect& area) {
    SDL_Surface* surface = Find(renderer);
    if (!surface || surface->format->BytesPerPixel != 4 || SDL_MUSTLOCK(surface)) return nullptr;
    if (SDL_GetRenderTarget(renderer) || SDL_RenderIsClipEnabled(renderer)) return nullptr;
    float sx = 0, sy = 0;
    SDL_RenderGetScale(renderer, &sx, &sy);
    if (sx != 1.0f || sy != 1.0f) return nullptr;
    SDL_RenderGetViewport(renderer, &area);
    if (area.x < 0 || area.y < 0 || area.x + area.w > surface->w || area.y + area.h > surface->h) return nullptr;
    // SDL may hold draw calls back in a batch; they must land before the caller's pixels, or they
    // would cover them.
    if (SDL_RenderFlush(renderer) != 0) return nullptr;
    return surface;
}

}  // namespace sp
