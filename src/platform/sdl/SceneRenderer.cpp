#include "platform/sdl/SceneRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

namespace sp {

SceneRenderer::SceneRenderer(SDL_Renderer* renderer) : SceneRenderer(renderer, LookBook::Shared()) {}

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, std::shared_ptr<const LookBook> look)
    : renderer_(renderer), sprites_(renderer, fonts_), texts_(renderer, fonts_), park_(renderer, sprites_, texts_, look),
      ui_(renderer, sprites_, texts_, look), houseAds_(renderer, sprites_, texts_) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void SceneRenderer::Draw(const ParkFrame& park, const Viewport& viewport) {
    // The first picture makes every sprite and text: its emoji are read and its texts drawn on
    // other threads while the park is drawn. Later frames make few, and are not worth the walk.
    if (firstDraw_) {
        std::vector<SpriteRequest> sprites;
        std::vector<TextRequest> texts;
        park_.ListAhead(park, viewport, sprites, texts);
        ui_.ListAhead(viewport, sprites, texts);
        texts_.Prefetch(texts);
        sprites_.Prefetch(sprites);
    }
    firstDraw_ = false;
    park_.Draw(park, viewport);
    ui_.Draw(viewport);
    if (!notice_.empty()) DrawNotice(viewport);
    if (houseAdService_) houseAds_.Draw(*houseAdService_, viewport);
    texts_.EndFrame();
    sprites_.EndFrame();
}

void SceneRenderer::DrawNotice(const Viewport& viewport) {
    // Below the top bar, so the wallet stays in sight; sized to the screen like the interface.
    const int margin = std::max(4, viewport.width / 45);
    TextStyle style;
    style.pixelSize = std::max(10, viewport.width / 30);
    style.color = {255, 255, 255, 255};
    style.wrapWidth = viewport.width - 2 * margin;
    style.align = TextAlign::Center;
    const TextImage image = texts_.Get(notice_, style);
    const int top = viewport.height * 11 / 100;
    const SDL_Rect band{0, top, viewport.width, image.height + 2 * margin};
    SDL_SetRenderDrawColor(renderer_, 190, 30, 30, 235);
    SDL_RenderFillRect(renderer_, &band);
    if (!image.texture) return;
    const SDL_Rect place{(viewport.width - image.width) / 2, top + margin, image.width, image.height};
    SDL_RenderCopy(renderer_, image.texture, nullptr, &place);
}

}  // namespace sp
