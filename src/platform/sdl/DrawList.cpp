#include "platform/sdl/DrawList.h"

#include <algorithm>
#include <cmath>

namespace sp {

void DrawList::Begin(int layer, float depth, SDL_Texture* texture) {
    items_.push_back({layer, depth, texture, static_cast<std::uint32_t>(vertices_.size()), 0, texture != nullptr});
}

void DrawList::Vertex(Point p, Rgba c, float u, float v) {
    vertices_.push_back({{p.x, p.y}, {c.r, c.g, c.b, c.a}, {u, v}});
    if (items_.empty()) return;
    items_.back().count += 1;
    if (c.a < 255) items_.back().translucent = true;
}

void DrawList::Triangle(Point a, Point b, Point c, Rgba color) {
    Vertex(a, color);
    Vertex(b, color);
    Vertex(c, color);
}

void DrawList::Quad(Point a, Point b, Point c, Point d, Rgba color) {
    Triangle(a, b, c, color);
    Triangle(a, c, d, color);
}

void DrawList::Polygon(const Point* points, int count, Rgba color) {
    for (int i = 1; i + 1 < count; ++i) Triangle(points[0], points[i], points[i + 1], color);
}

void DrawList::Circle(Point centre, float radiusX, float radiusY, Rgba color, int segments) {
    constexpr float TAU = 6.2831853f;
    Point last{centre.x + radiusX, centre.y};
    for (int i = 1; i <= segments; ++i) {
        const float a = TAU * static_cast<float>(i) / static_cast<float>(segments);
        const Point next{centre.x + radiusX * std::cos(a), centre.y + radiusY * std::sin(a)};
        Triangle(centre, last, next, color);
        last = next;
    }
}

void DrawList::Line(Point a, Point b, float width, Rgba color) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float len = std::hypot(dx, dy);
    if (len < 1e-4f) return;
    const float nx = -dy / len * width / 2, ny = dx / len * width / 2;
    Quad({a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}, color);
}

void DrawList::Image(Point tl, Point br, Rgba tint, float right) {
    Vertex(tl, tint, 0, 0);
    Vertex({br.x, tl.y}, tint, right, 0);
    Vertex(br, tint, right, 1);
    Vertex(tl, tint, 0, 0);
    Vertex(br, tint, right, 1);
    Vertex({tl.x, br.y}, tint, 0, 1);
}

void DrawList::Flush(SDL_Renderer* renderer) {
    // Ties keep the order the items were added in (their first vertex), without the buffer a
    // stable sort would allocate every frame.
    std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.depth != b.depth) return a.depth > b.depth;
        return a.first < b.first;
    });
    sorted_.clear();
    SDL_Texture* batchTexture = nullptr;
    bool batchTranslucent = false;
    auto send = [&] {
        if (sorted_.empty()) return;
        SDL_SetRenderDrawBlendMode(renderer, batchTranslucent ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        SDL_RenderGeometry(renderer, batchTexture, sorted_.data(), static_cast<int>(sorted_.size()), nullptr, 0);
        sorted_.clear();
    };
    for (const Item& item : items_) {
        if (item.count == 0) continue;
        if (item.texture != batchTexture || item.translucent != batchTranslucent) {
            send();
            batchTexture = item.texture;
            batchTranslucent = item.translucent;
        }
        sorted_.insert(sorted_.end(), vertices_.begin() + item.first, vertices_.begin() + item.first + item.count);
    }
    send();
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    vertices_.clear();
    items_.clear();
}

}  // namespace sp
