#pragma once

#include "platform/sdl/FontLibrary.h"
#include "platform/sdl/HouseAdRenderer.h"
#include "platform/sdl/Letterbox.h"
#include "platform/sdl/ParkRenderer.h"
#include "platform/sdl/SpriteCache.h"
#include "platform/sdl/TextCache.h"
#include "platform/sdl/UiRenderer.h"

struct SDL_Renderer;

namespace sp {

// One picture of the game: the park through its camera, then the interface over it, then the
// house advertisements when there are any. Owns the fonts and the texture caches of one renderer.
class SceneRenderer {
public:
    explicit SceneRenderer(SDL_Renderer* renderer);

    // Draws into the renderer's current viewport, which is `viewport`.
    void Draw(const ParkFrame& park, const Viewport& viewport);

    ParkRenderer& Park() { return park_; }
    // The advertisements drawn in front of the game (nullptr: none).
    void ShowHouseAds(const HouseAdService* ads) { houseAdService_ = ads; }

private:
    SDL_Renderer* renderer_;
    FontLibrary fonts_;
    SpriteCache sprites_;
    TextCache texts_;
    ParkRenderer park_;
    UiRenderer ui_;
    HouseAdRenderer houseAds_;
    const HouseAdService* houseAdService_ = nullptr;
};

}  // namespace sp
