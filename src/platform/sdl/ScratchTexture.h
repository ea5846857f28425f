#pragma once

#include <SDL.h>

namespace sp {

// A streaming texture that only grows: one piece of video memory reused for every rectangle up to
// the largest asked for so far, drawn from its top left corner. Making one clears and faults in
// every pixel, so it is not made at the size of the whole picture unless that is needed.
class ScratchTexture {
public:
    ScratchTexture(SDL_Renderer* renderer, Uint32 format, SDL_BlendMode blend)
        : renderer_(renderer), format_(format), blend_(blend) {}
    ~ScratchTexture();
    ScratchTexture(const ScratchTexture&) = delete;
    ScratchTexture& operator=(const ScratchTexture&) = delete;

    // The texture, at least `width` × `height` (made again, larger, when it is smaller); null when
    // SDL cannot make it.
    SDL_Texture* AtLeast(int width, int height);

private:
    SDL_Renderer* renderer_;
    Uint32 format_;
    SDL_BlendMode blend_;
    SDL_Texture* texture_ = nullptr;
    int width_ = 0, height_ = 0;
};

}  // namespace sp
