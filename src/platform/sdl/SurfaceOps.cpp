#include "platform/sdl/SurfaceOps.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace sp {

SDL_Surface* NewRgbaSurface(int width, int height) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, std::max(width, 1), std::max(height, 1), 32,
                                                    SDL_PIXELFORMAT_RGBA32);
    if (s) SDL_FillRect(s, nullptr, 0);
    return s;
}

SDL_Surface* ScaleSurface(SDL_Surface* source, int width, int height) {
    if (!source) return nullptr;
    SDL_Surface* converted = source->format->format == SDL_PIXELFORMAT_RGBA32 && !SDL_MUSTLOCK(source)
                                 ? nullptr
                                 : SDL_ConvertSurfaceFormat(source, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_Surface* src = converted ? converted : source;
    if (src->format->format != SDL_PIXELFORMAT_RGBA32) return nullptr;
    SDL_Surface* dst = NewRgbaSurface(width, height);
    if (!dst) {
        SDL_FreeSurface(converted);
        return nullptr;
    }
    const double sx = static_cast<double>(src->w) / dst->w;
    const double sy = static_cast<double>(src->h) / dst->h;
    auto* in = static_cast<const std::uint8_t*>(src->pixels);
    auto* out = static_cast<std::uint8_t*>(dst->pixels);
    for (int y = 0; y < dst->h; ++y) {
        const int y0 = static_cast<int>(y * sy);
        const int y1 = std::max(y0 + 1, std::min(src->h, static_cast<int>(std::ceil((y + 1) * sy))));
        for (int x = 0; x < dst->w; ++x) {
            const int x0 = static_cast<int>(x * sx);
            const int x1 = std::max(x0 + 1, std::min(src->w, static_cast<int>(std::ceil((x + 1) * sx))));
            // Alpha-weighted box average, so transparent edges do not darken the colours.
            std::uint64_t r = 0, g = 0, b = 0, a = 0, count = 0;
            for (int yy = y0; yy < y1 && yy < src->h; ++yy) {
                const std::uint8_t* p = in + static_cast<std::ptrdiff_t>(yy) * src->pitch + x0 * 4;
                for (int xx = x0; xx < x1 && xx < src->w; ++xx, p += 4) {
                    const std::uint64_t pa = p[3];
                    r += p[0] * pa;
                    g += p[1] * pa;
                    b += p[2] * pa;
                    a += pa;
                    ++count;
                }
            }
            std::uint8_t* q = out + static_cast<std::ptrdiff_t>(y) * dst->pitch + x * 4;
            if (a > 0) {
                q[0] = static_cast<std::uint8_t>(r / a);
                q[1] = static_cast<std::uint8_t>(g / a);
                q[2] = static_cast<std::uint8_t>(b / a);
            }
            q[3] = static_cast<std::uint8_t>(count ? a / count : 0);
        }
    }
    SDL_FreeSurface(converted);
    return dst;
}

}  // namespace sp
