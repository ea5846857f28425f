#include "platform/sdl/Screenshot.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <vector>

namespace sp {

namespace {

// Each block of samples x samples pixels of an RGBA32 surface averaged into one pixel.
SDL_Surface* Downsample(const SDL_Surface* big, int samples) {
    const int width = big->w / samples, height = big->h / samples;
    SDL_Surface* small = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!small) return nullptr;
    const int area = samples * samples;
    // One pass over the big picture, row by row, adding each pixel into its block's sums.
    std::vector<int> sums(static_cast<std::size_t>(width) * 4);
    for (int y = 0; y < height; ++y) {
        std::fill(sums.begin(), sums.end(), 0);
        for (int sy = 0; sy < samples; ++sy) {
            const auto* in = static_cast<const Uint8*>(big->pixels) + (y * samples + sy) * big->pitch;
            int* sum = sums.data();
            for (int x = 0; x < width; ++x, sum += 4) {
                for (int sx = 0; sx < samples; ++sx, in += 4) {
                    sum[0] += in[0], sum[1] += in[1], sum[2] += in[2], sum[3] += in[3];
                }
            }
        }
        auto* out = static_cast<Uint8*>(small->pixels) + y * small->pitch;
        for (std::size_t i = 0; i < sums.size(); ++i) out[i] = static_cast<Uint8>((sums[i] + area / 2) / area);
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
