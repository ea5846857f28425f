#include "platform/sdl/Screenshot.h"

#include <SDL.h>
#include <fmt/format.h>
#include <png.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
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

void PngFailed(png_structp png, png_const_charp message) {
    *static_cast<std::string*>(png_get_error_ptr(png)) = message;
    png_longjmp(png, 1);
}

void PngWarned(png_structp, png_const_charp) {}

// The encoding itself, apart so that nothing with a destructor lives where libpng jumps back to
// on an error.
bool EncodePng(png_structp png, png_infop info, std::FILE* out, const SDL_Surface* surface) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_init_io(png, out);
    // Quick settings: each row as the difference from the row above and the fastest deflate.
    // A screenshot comes out a little larger than with the library's defaults and is written
    // several times faster.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_set_compression_level(png, 1);
    png_set_IHDR(png, info, static_cast<png_uint_32>(surface->w), static_cast<png_uint_32>(surface->h), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_write_info(png, info);
    for (int y = 0; y < surface->h; ++y) png_write_row(png, static_cast<png_const_bytep>(surface->pixels) + y * surface->pitch);
    png_write_end(png, nullptr);
    return true;
}

// An RGBA32 surface written as a PNG file.
bool WritePng(const SDL_Surface* surface, const std::filesystem::path& file, std::string& error) {
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) {
        error = fmt::format("cannot write {}: {}", file.string(), std::strerror(errno));
        return false;
    }
    std::string failure;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &failure, PngFailed, PngWarned);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = info && EncodePng(png, info, out, surface);
    png_destroy_write_struct(&png, info ? &info : nullptr);
    ok = std::fclose(out) == 0 && ok;
    if (!ok) {
        error = fmt::format("cannot write {}: {}", file.string(), failure.empty() ? std::strerror(errno) : failure);
        // No broken picture is left behind under the name.
        std::remove(file.c_str());
    }
    return ok;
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
    if (ok) ok = WritePng(surface, file, error);
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace sp
