#include "platform/sdl/SurfaceOps.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace sp {

namespace {

// The source pixels [begin, end) one output pixel covers along one axis.
struct Span {
    int begin = 0;
    int end = 0;
};

std::vector<Span> Spans(int from, int to) {
    std::vector<Span> spans(static_cast<std::size_t>(to));
    const double step = static_cast<double>(from) / to;
    for (int i = 0; i < to; ++i) {
        const int begin = static_cast<int>(i * step);
        const int end = std::max(begin + 1, std::min(from, static_cast<int>(std::ceil((i + 1) * step))));
        spans[static_cast<std::size_t>(i)] = {begin, std::min(end, from)};
    }
    return spans;
}

}  // namespace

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
    // Which source pixels each output column and row averages, worked out once.
    const std::vector<Span> columns = Spans(src->w, dst->w), rows = Spans(src->h, dst->h);
    // Alpha-weighted box sums, so transparent edges do not darken the colours. For each output
    // row the source rows it covers are first added up per source column (red, green and blue
    // each times alpha, and alpha; 32 bits hold 66,000 rows of that, more than a surface has),
    // then each output pixel adds up its columns.
    std::vector<std::uint32_t> sums(static_cast<std::size_t>(src->w) * 4);
    auto* in = static_cast<const std::uint8_t*>(src->pixels);
    auto* out = static_cast<std::uint8_t*>(dst->pixels);
    for (int y = 0; y < dst->h; ++y) {
        std::fill(sums.begin(), sums.end(), 0);
        for (int yy = rows[y].begin; yy < rows[y].end; ++yy) {
            const std::uint8_t* p = in + static_cast<std::ptrdiff_t>(yy) * src->pitch;
            for (std::size_t i = 0; i < sums.size(); i += 4, p += 4) {
                const std::uint32_t a = p[3];
                sums[i] += p[0] * a;
                sums[i + 1] += p[1] * a;
                sums[i + 2] += p[2] * a;
                sums[i + 3] += a;
            }
        }
        std::uint8_t* q = out + static_cast<std::ptrdiff_t>(y) * dst->pitch;
        const auto height = static_cast<std::uint64_t>(rows[y].end - rows[y].begin);
        for (const Span& column : columns) {
            std::uint64_t r = 0, g = 0, b = 0, a = 0;
            for (const std::uint32_t* s = sums.data() + column.begin * 4; s < sums.data() + column.end * 4; s += 4)
                r += s[0], g += s[1], b += s[2], a += s[3];
            const std::uint64_t count = height * static_cast<std::uint64_t>(column.end - column.begin);
            // The quotients in doubles, which overlap where whole-number divisions wait on one
            // another: the sums stay far below 2^53, so each cut quotient is the whole one.
            const double weight = static_cast<double>(a);
            if (a > 0) {
                q[0] = static_cast<std::uint8_t>(static_cast<double>(r) / weight);
                q[1] = static_cast<std::uint8_t>(static_cast<double>(g) / weight);
                q[2] = static_cast<std::uint8_t>(static_cast<double>(b) / weight);
            }
            q[3] = static_cast<std::uint8_t>(count ? weight / static_cast<double>(count) : 0);
            q += 4;
        }
    }
    SDL_FreeSurface(converted);
    return dst;
}

SDL_Rect OpaqueInside(const SDL_Surface* surface) {
    SDL_Rect best{0, 0, 0, 0};
    if (!surface || surface->format->BytesPerPixel != 4 || surface->w < 1 || surface->h < 1) return best;
    const int w = surface->w, h = surface->h, middle = h / 2, centre = w / 2;
    const int alphaByte = static_cast<int>(surface->format->Ashift / 8);
    auto alpha = [&](int x, int y) {
        return static_cast<const std::uint8_t*>(surface->pixels)[static_cast<std::ptrdiff_t>(y) * surface->pitch + x * 4 + alphaByte];
    };
    // Each row's run of opaque pixels through the centre column (empty: x0 == x1).
    std::vector<Span> runs(static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y) {
        if (alpha(centre, y) != 255) continue;
        int x0 = centre, x1 = centre + 1;
        while (x0 > 0 && alpha(x0 - 1, y) == 255) --x0;
        while (x1 < w && alpha(x1, y) == 255) ++x1;
        runs[static_cast<std::size_t>(y)] = {x0, x1};
    }
    // What the rows from each top row down to the middle have in common, and from the middle
    // down to each bottom row; a rectangle is one of each.
    auto common = [](Span a, Span b) { return Span{std::max(a.begin, b.begin), std::min(a.end, b.end)}; };
    std::vector<Span> up(static_cast<std::size_t>(middle + 1)), down(static_cast<std::size_t>(h));
    up[static_cast<std::size_t>(middle)] = runs[static_cast<std::size_t>(middle)];
    for (int y = middle - 1; y >= 0; --y) up[static_cast<std::size_t>(y)] = common(up[static_cast<std::size_t>(y + 1)], runs[static_cast<std::size_t>(y)]);
    down[static_cast<std::size_t>(middle)] = runs[static_cast<std::size_t>(middle)];
    for (int y = middle + 1; y < h; ++y) down[static_cast<std::size_t>(y)] = common(down[static_cast<std::size_t>(y - 1)], runs[static_cast<std::size_t>(y)]);
    long bestArea = 0;
    for (int top = middle; top >= 0; --top) {
        const Span a = up[static_cast<std::size_t>(top)];
        if (a.end <= a.begin) break;
        for (int bottom = middle; bottom < h; ++bottom) {
            const Span both = common(a, down[static_cast<std::size_t>(bottom)]);
            if (both.end <= both.begin) break;
            const long area = static_cast<long>(both.end - both.begin) * (bottom + 1 - top);
            if (area > bestArea) {
                bestArea = area;
                best = {both.begin, top, both.end - both.begin, bottom + 1 - top};
            }
        }
    }
    return best;
}

}  // namespace sp
