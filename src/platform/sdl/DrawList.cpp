/*
 * Collects coloured and textured triangles into items, then sorts and draws them in one Flush.
 * Begin opens an item and each shape method breaks its shape into vertices that are appended to
 * it, so an item is just a range in one shared vertex array. Flush orders the items, picks the row
 * filler or the renderer's triangles, and empties the lists for the next picture. Both ways draw
 * the backdrop first and then join neighbouring items into runs of one texture and opacity.
 */
#include "platform/sdl/DrawList.h"

#include <algorithm>
#include <cmath>

namespace sp {

// first marks where the item's vertices begin, so items must be filled one after another. A
// textured item counts as translucent from the start, since its texture may have see-through
// pixels whatever the tint.
void DrawList::Begin(int layer, float depth, SDL_Texture* texture) {
    items_.push_back({layer, depth, texture, static_cast<std::uint32_t>(vertices_.size()), 0, texture != nullptr});
}

void DrawList::Vertex(Point p, Rgba c, float u, float v) {
    vertices_.push_back({{p.x, p.y}, {c.r, c.g, c.b, c.a}, {u, v}});
    // Before the first Begin there is no item to own the vertex, so it is stored but not drawn.
    if (items_.empty()) return;
    items_.back().count += 1;
    // One vertex below full alpha makes the whole item blend.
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
    // Five points give three triangles: 0 1 2, 0 2 3 and 0 3 4. Fewer than three points give none.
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
    // The direction is divided by the length below, so a line of almost no length is left out.
    if (len < 1e-4f) return;
    // The offset is half the width at right angles to the line: from (0,0) to (10,0) with width 4
    // it is (0,2), which gives a band from y = -2 to 2.
    const float nx = -dy / len * width / 2, ny = dx / len * width / 2;
    Quad({a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}, color);
}

// right changes only the texture coordinates, not the rectangle. With 0.25 the left quarter is
// stretched over the whole area, so a caller that wants a shorter bar moves br as well.
void DrawList::Image(Point tl, Point br, Rgba tint, float right) {
    Vertex(tl, tint, 0, 0);
    Vertex({br.x, tl.y}, tint, right, 0);
    Vertex(br, tint, right, 1);
    Vertex(tl, tint, 0, 0);
    Vertex(br, tint, right, 1);
    Vertex({tl.x, br.y}, tint, 0, 1);
}

namespace {

// Whether two triangles make an upright rectangle of one colour: the software renderer draws such
// a pair as a rectangle, not as triangles, so the pair goes to it as it is.
bool FormsRectangle(const SDL_Vertex* a, const SDL_Vertex* b) {
    const SDL_Color c = a[0].color;
    float xs[2], ys[2];
    int nx = 0, ny = 0;
    // Six corners with at most two different x and two different y values pass. Exact comparison
    // works for the halves of a Quad because both get copies of the same points.
    for (const SDL_Vertex* v : {a, a + 1, a + 2, b, b + 1, b + 2}) {
        if (v->color.r != c.r || v->color.g != c.g || v->color.b != c.b || v->color.a != c.a) return false;
        const float x = v->position.x, y = v->position.y;
        if (std::find(xs, xs + nx, x) == xs + nx) {
            if (nx == 2) return false;
            xs[nx++] = x;
        }
        if (std::find(ys, ys + ny, y) == ys + ny) {
            if (ny == 2) return false;
            ys[ny++] = y;
        }
    }
    return true;
}

}  // namespace

void DrawList::Flush() {
    // Ties keep the order the items were added in (their first vertex), without the buffer a
    // stable sort would allocate every frame.
    std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        // Layer 0 at depths 5 and 9 and layer 1 at depth 20 come out as 9, 5, 20: the layer
        // outranks the depth.
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.depth != b.depth) return a.depth > b.depth;
        return a.first < b.first;
    });
    Uint8 r = 0, g = 0, b = 0, a = 0;
    // The caller's draw colour is kept here and put back after drawing, which changes it.
    SDL_GetRenderDrawColor(renderer_, &r, &g, &b, &a);
    if (RowFill::Suits(renderer_)) DrawRows();
    else DrawTriangles();
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, r, g, b, a);
    vertices_.clear();
    items_.clear();
    backdrop_.clear();
}

void DrawList::Send(SDL_Texture* texture, bool translucent) {
    // Rows added earlier lie beneath these triangles, so they are finished first. This happens
    // even with no vertices gathered, so the last Send also ends a picture made of rows alone.
    rows_.Finish();
    if (sorted_.empty()) return;
    SDL_SetRenderDrawBlendMode(renderer_, translucent ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_RenderGeometry(renderer_, texture, sorted_.data(), static_cast<int>(sorted_.size()), nullptr, 0);
    sorted_.clear();
}

void DrawList::DrawTriangles() {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    for (const auto& [rect, color] : backdrop_) {
        SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
        SDL_RenderFillRect(renderer_, &rect);
    }
    sorted_.clear();
    SDL_Texture* batchTexture = nullptr;
    bool batchTranslucent = false;
    for (const Item& item : items_) {
        // An empty item would otherwise split a run in two for nothing.
        if (item.count == 0) continue;
        if (item.texture != batchTexture || item.translucent != batchTranslucent) {
            Send(batchTexture, batchTranslucent);
            batchTexture = item.texture;
            batchTranslucent = item.translucent;
        }
        sorted_.insert(sorted_.end(), vertices_.begin() + item.first, vertices_.begin() + item.first + item.count);
    }
    Send(batchTexture, batchTranslucent);
}

void DrawList::DrawRows() {
    SDL_Rect viewport;
    SDL_RenderGetViewport(renderer_, &viewport);
    rows_.Begin(viewport.w, viewport.h);
    for (const auto& [rect, color] : backdrop_) rows_.AddRect(rect, color);
    sorted_.clear();
    // The pictures stay those of the renderer's own triangles: items go in the same runs as
    // there, and within a run a triangle waits to see whether the next one makes a rectangle
    // with it, which the renderer draws its own way.
    SDL_Texture* batchTexture = nullptr;
    bool batchTranslucent = false;
    // Points into vertices_, which does not change during this loop, so the pointer stays valid
    // across items.
    const SDL_Vertex* waiting = nullptr;
    auto settle = [&] {
        if (!waiting) return;
        const SDL_Vertex* t = waiting;
        waiting = nullptr;
        if (RowFill::InRange(t[0].position) && RowFill::InRange(t[1].position) && RowFill::InRange(t[2].position)) {
            const SDL_Color c = t[0].color;
            rows_.Add(t[0].position, t[1].position, t[2].position, {c.r, c.g, c.b, c.a});
            return;
        }
        // Corners outside the row filler's range go to the renderer. sorted_ is empty at this
        // point, because untextured runs fill it only right before a Send.
        sorted_.assign(t, t + 3);
        Send(nullptr, batchTranslucent);
    };
    for (const Item& item : items_) {
        if (item.count == 0) continue;
        if (item.texture != batchTexture || item.translucent != batchTranslucent) {
            // The waiting triangle belongs to the old run and needs its opacity, so it is settled
            // before the batch values change.
            settle();
            Send(batchTexture, batchTranslucent);
            batchTexture = item.texture;
            batchTranslucent = item.translucent;
        }
        if (item.texture) {
            sorted_.insert(sorted_.end(), vertices_.begin() + item.first, vertices_.begin() + item.first + item.count);
            continue;
        }
        for (std::uint32_t i = item.first; i + 3 <= item.first + item.count; i += 3) {
            const SDL_Vertex* triangle = &vertices_[i];
            if (waiting && FormsRectangle(waiting, triangle)) {
                sorted_.assign(waiting, waiting + 3);
                sorted_.insert(sorted_.end(), triangle, triangle + 3);
                waiting = nullptr;
                Send(nullptr, batchTranslucent);
                continue;
            }
            // No rectangle with the one before, so that one is drawn alone and this one waits. Of
            // three triangles where the last two match, the first goes alone and the others as a
            // pair.
            settle();
            waiting = triangle;
        }
    }
    settle();
    Send(batchTexture, batchTranslucent);
}

}  // namespace sp
