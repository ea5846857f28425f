/*
 * Hands out one streaming texture, replacing it only when a request exceeds it in width or height.
 */
#include "platform/sdl/ScratchTexture.h"

#include <algorithm>

namespace sp {

ScratchTexture::~ScratchTexture() {
    if (texture_) SDL_DestroyTexture(texture_);
}

SDL_Texture* ScratchTexture::AtLeast(int width, int height) {
    if (texture_ && width_ >= width && height_ >= height) return texture_;
    if (texture_) SDL_DestroyTexture(texture_);
    // Each side keeps its own maximum: 100x50 followed by 60x80 makes 100x80, which then fits both
    // requests.
    width_ = std::max(width_, width);
    height_ = std::max(height_, height);
    texture_ = SDL_CreateTexture(renderer_, format_, SDL_TEXTUREACCESS_STREAMING, width_, height_);
    if (!texture_) {
        width_ = height_ = 0;
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture_, blend_);
    return texture_;
}

}  // namespace sp
