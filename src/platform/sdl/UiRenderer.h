#pragma once

#include "platform/sdl/Letterbox.h"
#include "platform/sdl/LookBook.h"
#include "platform/sdl/SpriteCache.h"
#include "platform/sdl/TextCache.h"
#include "platform/sdl/TranslucentFill.h"

#include <SDL.h>

#include <memory>
#include <optional>
#include <vector>

namespace sp {

class Image;
class Node;
class Text;
struct UiMatrix;
struct UiRect;

// Draws the interface canvases over the park, back to front, each node before its children:
// images (sprites, plain colours, horizontal and radial fills, the spotlight material the look
// book names), texts, with their rotation and scale, canvas-group transparency, scroll lists
// clipping their items, and a darker look for a control held down.
class UiRenderer {
public:
    UiRenderer(SDL_Renderer* renderer, SpriteCache& sprites, TextCache& texts, std::shared_ptr<const LookBook> look);

    void Draw(const Viewport& viewport);
    // The emoji and the texts Draw is going to ask for, in the order it asks, so they can be made
    // ahead; a guess that misses costs only the time spent on it.
    void ListAhead(const Viewport& viewport, std::vector<SpriteRequest>& sprites, std::vector<TextRequest>& texts);

private:
    // What a node passes down to what it holds: canvas-group transparency, and the darkening of a
    // control held down.
    struct Paint {
        float alpha = 1;
        float shade = 1;
    };
    void DrawNode(const Node* node, Paint paint, std::optional<SDL_Rect> clip);
    void ListNode(const Node* node, float alpha, std::vector<SpriteRequest>& sprites, std::vector<TextRequest>& texts) const;
    void DrawImage(const Node* node, const Image& image, Paint paint);
    void DrawUpright(SDL_Texture* texture, SDL_Color color, const UiMatrix& m, const UiRect& r, float right, bool snap);
    // An image the look book's spotlight material darkens around a hole instead of drawing it.
    bool IsSpotlight(const Image& image) const;
    void DrawSpotlight(const Node* node, const Image& image, float alpha);
    void DrawText(const Node* node, const Text& text, Paint paint);
    SDL_FPoint ToPixels(float canvasX, float canvasY) const;
    SDL_Rect PixelBounds(const Node* node) const;
    // The size in whole pixels an upright rectangle covers once its corners are snapped to them.
    void SnappedSize(const UiMatrix& m, const UiRect& r, int& width, int& height) const;

    SDL_Renderer* renderer_;
    SpriteCache& sprites_;
    TextCache& texts_;
    std::shared_ptr<const LookBook> look_;
    Viewport viewport_;
    float scale_ = 1;
    std::vector<SDL_Vertex> vertices_;
    TranslucentFill translucent_;
};

}  // namespace sp
