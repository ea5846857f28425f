#include "platform/sdl/Screenshot.h"

#include <SDL.h>
#include <SDL_image.h>

namespace sp {

namespace {

// Each block of samples x samples pixels of an RGBA32 surface averaged into one pixel.
SDL_Surface* Downsample(const SDL_Surface* big, int samples) {
    const int width = big->w / samples, height = big->h / samples;
    SDL_Surface* small = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!small) return nullptr;
    const int area = samples * samples;
    for (int y = 0; y < height; ++y) {
        auto* out = static_cast<Uint8*>(small->pixels) + y * small->pitch;
        for (int x = 0; x < width; ++x) {
            int sum[4] = {0, 0, 0, 0};
            for (int sy = 0; sy < samples; ++sy) {
                const auto* in = static_cast<const Uint8*>(big->pixels) + (y * samples + sy) * big->pitch + x * samples * 4;
                for (int sx = 0; sx < samples * 4; ++sx) sum[sx % 4] += in[sx];
            }
            for (int c = 0; c < 4; ++c) out[x * 4 + c] = static_cast<Uint8>((sum[c] + area / 2) / area);
        }
    }
    return small;
}

}  // namespace

bool SaveScreenshot(SDL_Renderer* renderer, const std::filesystem::path& file, std::string& error, int samples) {
    int width = 0, height = 0;
    if (SDL_GetRendererOutputSize(renderer, &width, &height) != 0) {
        error = SDL_GetError();
        return false;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        error = SDL_GetError();
        return false;
    }
    // Read the whole output, not only the viewport last drawn into.
    SDL_RenderSetViewport(renderer, nullptr);
    bool ok = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, surface->pixels, surface->pitch) == 0;
    if (!ok) error = SDL_GetError();
    if (ok && samples > 1) {
        SDL_Surface* small = Downsample(surface, samples);
        SDL_FreeSurface(surface);
        surface = small;
        if (!surface) {
            error = SDL_GetError();
            return false;
        }
    }
    if (ok && IMG_SavePNG(surface, file.c_str()) != 0) {
        error = IMG_GetError();
        ok = false;
    }
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace sp
