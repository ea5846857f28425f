#pragma once

#include "platform/sdl/FontLibrary.h"
#include "platform/sdl/HouseAdRenderer.h"
#include "platform/sdl/Letterbox.h"
#include "platform/sdl/LookBook.h"
#include "platform/sdl/ParkRenderer.h"
#include "platform/sdl/SpriteCache.h"
#include "platform/sdl/TextCache.h"
#include "platform/sdl/UiRenderer.h"

#include <memory>

struct SDL_Renderer;

namespace sp {

// One picture of the game: the park through its camera, then the interface over it, as the look
// book describes them, then the house advertisements when there are any. Owns the fonts and the
// texture caches of one renderer.
class SceneRenderer {
public:
    // With the look of the resources root.
    explicit SceneRenderer(SDL_Renderer* renderer);
    SceneRenderer(SDL_Renderer* renderer, std::shared_ptr<const LookBook> look);

    // Draws into the renderer's current viewport, which is `viewport`.
    void Draw(const ParkFrame& park, const Viewport& viewport);
    // A line drawn in a band over the top of every picture until it is set empty again (a fault
    // the player must know of, such as a save that cannot be written).
    void SetNotice(std::string text) { notice_ = std::move(text); }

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
    std::string notice_;
    bool firstDraw_ = true;

    void DrawNotice(const Viewport& viewport);
};

}  // namespace sp
