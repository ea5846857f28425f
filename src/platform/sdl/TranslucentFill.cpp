#include "platform/sdl/TranslucentFill.h"

#include "platform/sdl/RowFill.h"
#include "platform/sdl/SoftwareTarget.h"

#include <array>
#include <cstdint>

namespace sp {

namespace {

// Below this many pixels reading back and copying cost more than the renderer's own blending.
constexpr int MIN_PIXELS = 4096;

// Whether the picture is one whose pixels read back and copied in RGB888 keep every bit.
bool EightBitsAChannel(SDL_Renderer* renderer) {
    if (SDL_GetRenderTarget(renderer)) return false;
    // Without a window the renderer draws into a surface of its own, the offscreen picture's.
    SDL_Window* window = SDL_RenderGetWindow(renderer);
    if (!window) return true;
    const Uint32 format = SDL_GetWindowPixelFormat(window);
    return format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_BGR888;
}

}  // namespace

bool TranslucentFill::Fill(const SDL_Rect& rect, Rgba color) {
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    SDL_GetRenderDrawBlendMode(renderer_, &mode);
    if (mode != SDL_BLENDMODE_BLEND || color.a == 0 || color.a == 255 || !RowFill::Suits(renderer_) || !EightBitsAChannel(renderer_))
        return false;
    SDL_Rect viewport;
    SDL_RenderGetViewport(renderer_, &viewport);
    SDL_Rect area{0, 0, viewport.w, viewport.h};
    if (SDL_RenderIsClipEnabled(renderer_)) {
        SDL_Rect clip;
        SDL_RenderGetClipRect(renderer_, &clip);
        if (!SDL_IntersectRect(&area, &clip, &area)) return true;
    }
    SDL_Rect shown;
    if (!SDL_IntersectRect(&rect, &area, &shown)) return true;
    if (shown.w * shown.h < MIN_PIXELS) return false;
    // The renderer's blend: the colour times its alpha, plus what is there times the rest, each
    // divided by 255 and cut to a whole number, every channel on its own.
    const unsigned alpha = color.a, rest = 255 - alpha;
    std::array<std::array<std::uint32_t, 256>, 3> table;
    const unsigned channel[3] = {color.r, color.g, color.b};
    for (int c = 0; c < 3; ++c) {
        const unsigned shift = 16 - 8 * static_cast<unsigned>(c);
        for (unsigned d = 0; d < 256; ++d) table[c][d] = (channel[c] * alpha / 255 + rest * d / 255) << shift;
    }
    auto blend = [&](void* pixels, int pitch) {
        for (int y = 0; y < shown.h; ++y) {
            auto* p = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(pixels) + static_cast<std::ptrdiff_t>(y) * pitch);
            for (int x = 0; x < shown.w; ++x) {
                const std::uint32_t d = p[x];
                p[x] = table[0][(d >> 16) & 0xFF] | table[1][(d >> 8) & 0xFF] | table[2][d & 0xFF];
            }
        }
    };
    // An offscreen picture is blended where it is; any other is read back and copied again.
    SDL_Rect at;
    if (SDL_Surface* picture = SoftwareTarget::Ready(renderer_, at); picture && picture->format->format == SDL_PIXELFORMAT_RGB888) {
        blend(static_cast<std::uint8_t*>(picture->pixels) + static_cast<std::ptrdiff_t>(at.y + shown.y) * picture->pitch + (at.x + shown.x) * 4,
              picture->pitch);
        return true;
    }
    SDL_Texture* texture = texture_.AtLeast(shown.w, shown.h);
    if (!texture) return false;
    const SDL_Rect from{0, 0, shown.w, shown.h};
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, &from, &pixels, &pitch) != 0) return false;
    // Pixels are read from where they are in the whole picture, not in the viewport.
    const SDL_Rect under{shown.x + viewport.x, shown.y + viewport.y, shown.w, shown.h};
    if (SDL_RenderReadPixels(renderer_, &under, SDL_PIXELFORMAT_RGB888, pixels, pitch) != 0) {
        SDL_UnlockTexture(texture);
        return false;
    }
    blend(pixels, pitch);
    SDL_UnlockTexture(texture);
    SDL_RenderCopy(renderer_, texture, &from, &shown);
    return true;
}

}  // namespace sp
