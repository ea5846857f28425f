#include "platform/sdl/SceneRenderer.h"

#include <SDL.h>

namespace sp {

SceneRenderer::SceneRenderer(SDL_Renderer* renderer)
    : renderer_(renderer), sprites_(renderer, fonts_), texts_(renderer, fonts_), park_(renderer, sprites_, texts_),
      ui_(renderer, sprites_, texts_), houseAds_(renderer, sprites_, texts_) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void SceneRenderer::Draw(const ParkFrame& park, const Viewport& viewport) {
    park_.Draw(park, viewport);
    ui_.Draw(viewport);
    if (houseAdService_) houseAds_.Draw(*houseAdService_, viewport);
    texts_.EndFrame();
    sprites_.EndFrame();
}

}  // namespace sp
