#pragma once

#include "platform/sdl/Letterbox.h"
#include "platform/sdl/LookBook.h"

#include <SDL.h>

#include <memory>
#include <optional>
#include <vector>

namespace sp {

class Image;
class Node;
class SpriteCache;
class Text;
class TextCache;
struct UiMatrix;
struct UiRect;

// Draws the interface canvases over the park, back to front, each node before its children:
// images (sprites, plain colours, horizontal and radial fills, the spotlight material the look
// book names), texts, with their rotation and scale, canvas-group transparency, and scroll lists
// clipping their items.
class UiRenderer {
public:
    UiRenderer(SDL_Renderer* renderer, SpriteCache& sprites, TextCache& texts, std::shared_ptr<const LookBook> look);

    void Draw(const Viewport& viewport);

private:
    void DrawNode(const Node* node, float alpha, std::optional<SDL_Rect> clip);
    void DrawImage(const Node* node, const Image& image, float alpha);
    void DrawSpotlight(const Node* node, const Image& image, float alpha);
    void DrawText(const Node* node, const Text& text, float alpha);
    SDL_FPoint ToPixels(float canvasX, float canvasY) const;
    SDL_Rect PixelBounds(const Node* node) const;

    SDL_Renderer* renderer_;
    SpriteCache& sprites_;
    TextCache& texts_;
    std::shared_ptr<const LookBook> look_;
    Viewport viewport_;
    float scale_ = 1;
    std::vector<SDL_Vertex> vertices_;
};

}  // namespace sp
