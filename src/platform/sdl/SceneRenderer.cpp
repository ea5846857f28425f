#include "platform/sdl/SceneRenderer.h"

#include <SDL.h>

namespace sp {

SceneRenderer::SceneRenderer(SDL_Renderer* renderer) : SceneRenderer(renderer, LookBook::Shared()) {}

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, std::shared_ptr<const LookBook> look)
    : renderer_(renderer), sprites_(renderer, fonts_), texts_(renderer, fonts_), park_(renderer, sprites_, texts_, look),
      ui_(renderer, sprites_, texts_, look) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void SceneRenderer::Draw(const ParkFrame& park, const Viewport& viewport) {
    park_.Draw(park, viewport);
    ui_.Draw(viewport);
    texts_.EndFrame();
    sprites_.EndFrame();
}

}  // namespace sp
