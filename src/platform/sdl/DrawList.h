#pragma once

#include "platform/assets/Sprite.h"
#include "platform/sdl/RowFill.h"

#include <SDL.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace sp {

// Triangles gathered for one picture, drawn far to near. Each item is a small set of coloured
// triangles with one depth; items of a lower layer are drawn before any of a higher one.
// Neighbouring items go to the renderer in one call when they share a texture and their
// opacity: opaque runs are drawn without blending, which the software renderer does far faster.
// On the software renderer, untextured triangles are filled as rows of the same pixels instead.
class DrawList {
public:
    explicit DrawList(SDL_Renderer* renderer) : renderer_(renderer), rows_(renderer) {}

    struct Point {
        float x, y;
    };

    // Starts a new item; the shapes added next belong to it.
    void Begin(int layer, float depth, SDL_Texture* texture = nullptr);
    void Triangle(Point a, Point b, Point c, Rgba color);
    void Quad(Point a, Point b, Point c, Point d, Rgba color);
    // A filled polygon, fanned from its first point (convex polygons only).
    void Polygon(const Point* points, int count, Rgba color);
    void Circle(Point centre, float radiusX, float radiusY, Rgba color, int segments = 14);
    // A line of a given width in pixels.
    void Line(Point a, Point b, float width, Rgba color);
    // A textured rectangle (the item's texture), tinted; `right` is the share of the texture's
    // width it shows, from the left (a bar filled that far).
    void Image(Point topLeft, Point bottomRight, Rgba tint, float right = 1);

    // An opaque rectangle behind every item (a band of the sky).
    void Backdrop(const SDL_Rect& rect, Rgba color) { backdrop_.push_back({rect, color}); }

    // Draws everything (sorted by layer, then farthest first) and empties the list.
    void Flush();
    std::size_t TriangleCount() const { return vertices_.size() / 3; }

private:
    struct Item {
        int layer;
        float depth;
        SDL_Texture* texture;
        std::uint32_t first, count;  // vertices
        bool translucent;
    };
    void Vertex(Point p, Rgba c, float u = 0, float v = 0);
    void DrawTriangles();
    void DrawRows();
    // Sends the gathered vertices as one call of the renderer's own.
    void Send(SDL_Texture* texture, bool translucent);

    SDL_Renderer* renderer_;
    RowFill rows_;

    std::vector<SDL_Vertex> vertices_;
    std::vector<Item> items_;
    std::vector<SDL_Vertex> sorted_;
    std::vector<std::pair<SDL_Rect, Rgba>> backdrop_;
};

}  // namespace sp
