#pragma once

#include "platform/assets/Sprite.h"
#include "platform/sdl/Letterbox.h"
#include "platform/sdl/TextCache.h"

#include <SDL.h>

#include <string>
#include <vector>

namespace sp {

class HouseAdService;
class SpriteCache;
struct HouseAdCard;
struct HouseAdRect;

// Draws the house advertisements over the game in its own colours: the banner strip at the
// bottom, and an open card (a video's full screen with its countdown ring, or an interstitial's
// card over a dimmed game) in front of everything.
class HouseAdRenderer {
public:
    HouseAdRenderer(SDL_Renderer* renderer, SpriteCache& sprites, TextCache& texts);

    // Into the renderer's current viewport, which is `viewport`.
    void Draw(const HouseAdService& ads, const Viewport& viewport);

private:
    void DrawBanner(const HouseAdService& ads);
    void DrawCard(const HouseAdCard& card);
    void DrawCountdown(const HouseAdCard& card, const HouseAdRect& area);
    void DrawCloseButton(const HouseAdCard& card, const HouseAdRect& area);

    SDL_FRect ToPixels(const HouseAdRect& r) const;
    void FillRect(const HouseAdRect& r, Rgba color);
    // A rounded rectangle (corner: fraction of the shorter side) or, with corner 0.5, a circle.
    void FillRound(const HouseAdRect& r, Rgba color, float corner);
    // A pie from the top, clockwise, over `fraction` of the circle in the square.
    void FillPie(const HouseAdRect& r, Rgba color, float fraction);
    void Stroke(float x0, float y0, float x1, float y1, float width, Rgba color);
    void Cross(const HouseAdRect& r, float width, Rgba color);
    void Tick(const HouseAdRect& r, float width, Rgba color);
    void Icon(const std::string& emoji, const HouseAdRect& r);
    // Text in the rectangle at `size` reference units (smaller, down to half, when it does not
    // fit), centred vertically or from the top.
    void Label(const std::string& text, const HouseAdRect& r, float size, Rgba color, TextAlign align, bool wrap,
               bool fromTop = false);

    SDL_Renderer* renderer_;
    SpriteCache& sprites_;
    TextCache& texts_;
    Viewport viewport_;
    float scaleX_ = 1, scaleY_ = 1;
    std::vector<SDL_Vertex> vertices_;
};

}  // namespace sp
