#include "platform/sdl/DrawList.h"

#include "platform/sdl/Offscreen.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace sp {
namespace {

constexpr int WIDTH = 160, HEIGHT = 120;

// One shape of a test picture: its triangles (as the draw list makes them) and its colour.
struct Shape {
    std::vector<DrawList::Point> corners;  // three per triangle
    Rgba color;
};

using Picture = std::vector<std::uint32_t>;
// Opaque rectangles behind the shapes, as the park's sky bands.
using Backdrop = std::vector<std::pair<SDL_Rect, Rgba>>;

// The draw list fills untextured triangles its own way on the software renderer; the pictures
// must be exactly the renderer's own, shape by shape. It writes opaque rows straight into an
// offscreen picture (true), and hands them to any other software renderer as rectangles (false).
class DrawListTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        std::string error;
        offscreen = Offscreen::Create(WIDTH, HEIGHT, error);
        ASSERT_NE(offscreen, nullptr) << error;
        if (GetParam()) return;
        own = SDL_CreateRGBSurfaceWithFormat(0, WIDTH, HEIGHT, 32, SDL_PIXELFORMAT_RGB888);
        ASSERT_NE(own, nullptr);
        ownRenderer = SDL_CreateSoftwareRenderer(own);
        ASSERT_NE(ownRenderer, nullptr);
    }
    void TearDown() override {
        if (ownRenderer) SDL_DestroyRenderer(ownRenderer);
        if (own) SDL_FreeSurface(own);
    }

    SDL_Renderer* Renderer() const { return ownRenderer ? ownRenderer : offscreen->Renderer(); }

    void Clear(const SDL_Rect* viewport) {
        SDL_RenderSetViewport(Renderer(), nullptr);
        SDL_SetRenderDrawBlendMode(Renderer(), SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(Renderer(), 90, 160, 70, 255);
        SDL_RenderClear(Renderer());
        SDL_RenderSetViewport(Renderer(), viewport);
    }

    Picture Read() {
        SDL_RenderFlush(Renderer());
        SDL_RenderSetViewport(Renderer(), nullptr);
        Picture pixels(static_cast<std::size_t>(WIDTH) * HEIGHT);
        SDL_RenderReadPixels(Renderer(), nullptr, SDL_PIXELFORMAT_RGB888, pixels.data(), WIDTH * 4);
        for (std::uint32_t& p : pixels) p &= 0xFFFFFF;
        return pixels;
    }

    // Each shape as one call of the renderer's own, blended where it is see-through.
    Picture DrawnByTheRenderer(const Backdrop& backdrop, const std::vector<Shape>& shapes, const SDL_Rect* viewport) {
        Clear(viewport);
        SDL_SetRenderDrawBlendMode(Renderer(), SDL_BLENDMODE_NONE);
        for (const auto& [rect, color] : backdrop) {
            SDL_SetRenderDrawColor(Renderer(), color.r, color.g, color.b, color.a);
            SDL_RenderFillRect(Renderer(), &rect);
        }
        for (const Shape& shape : shapes) {
            std::vector<SDL_Vertex> vertices;
            for (const DrawList::Point& p : shape.corners)
                vertices.push_back({{p.x, p.y}, {shape.color.r, shape.color.g, shape.color.b, shape.color.a}, {0, 0}});
            SDL_SetRenderDrawBlendMode(Renderer(), shape.color.a < 255 ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
            SDL_RenderGeometry(Renderer(), nullptr, vertices.data(), static_cast<int>(vertices.size()), nullptr, 0);
        }
        return Read();
    }

    // One list for every picture, as the park keeps one: what it keeps from the last picture
    // must not show in the next.
    Picture DrawnByTheList(DrawList& list, const Backdrop& backdrop, const std::vector<Shape>& shapes, const SDL_Rect* viewport) {
        Clear(viewport);
        for (const auto& [rect, color] : backdrop) list.Backdrop(rect, color);
        for (const Shape& shape : shapes) {
            list.Begin(0, 0);
            for (std::size_t i = 0; i + 2 < shape.corners.size(); i += 3)
                list.Triangle(shape.corners[i], shape.corners[i + 1], shape.corners[i + 2], shape.color);
        }
        list.Flush();
        return Read();
    }

    std::unique_ptr<Offscreen> offscreen;
    SDL_Surface* own = nullptr;
    SDL_Renderer* ownRenderer = nullptr;
};

// Shapes take turns being opaque and see-through (so each goes to the renderer on its own), but
// for a first few opaque ones.
Rgba ColorOf(std::mt19937& random, std::size_t index) {
    if (index < 40) index = 0;
    std::uniform_int_distribution<int> channel(0, 255), alpha(20, 230);
    return {static_cast<std::uint8_t>(channel(random)), static_cast<std::uint8_t>(channel(random)),
            static_cast<std::uint8_t>(channel(random)), static_cast<std::uint8_t>(index % 2 ? alpha(random) : 255)};
}

std::vector<Shape> Triangles(std::mt19937& random) {
    // Large and small, some reaching past the edges, a few far off the picture or flat.
    std::uniform_real_distribution<float> anywhere(-60, 220), near(-12, 12), far(-30000, 30000);
    std::vector<Shape> shapes;
    for (std::size_t i = 0; i < 600; ++i) {
        Shape s{{}, ColorOf(random, i)};
        const DrawList::Point a{anywhere(random), anywhere(random)};
        if (i % 3 == 0) s.corners = {a, {a.x + near(random), a.y + near(random)}, {a.x + near(random), a.y + near(random)}};
        else s.corners = {a, {anywhere(random), anywhere(random)}, {anywhere(random), anywhere(random)}};
        if (i % 50 == 0) s.corners[1] = {far(random), far(random)};
        if (i % 70 == 0) s.corners[2] = {(a.x + s.corners[1].x) / 2, (a.y + s.corners[1].y) / 2};
        shapes.push_back(std::move(s));
    }
    return shapes;
}

std::vector<Shape> Slivers(std::mt19937& random) {
    // Long thin triangles from corners thousands of pixels off the picture (but where the
    // renderer's arithmetic still holds), steep and shallow, crossing it.
    std::uniform_real_distribution<float> far(-7900, 7900), inside(0, 160), thin(-3, 3);
    std::vector<Shape> shapes;
    for (std::size_t i = 0; i < 200; ++i) {
        Shape s{{}, ColorOf(random, i)};
        const DrawList::Point a{far(random), far(random)}, b{inside(random), inside(random)};
        const DrawList::Point c{b.x + thin(random) * static_cast<float>(i % 7), b.y + thin(random) * static_cast<float>(i % 5)};
        s.corners = {a, b, c};
        shapes.push_back(std::move(s));
    }
    return shapes;
}

std::vector<Shape> UprightRectangles(std::mt19937& random) {
    // Two triangles each, in the orders the draw list's quads, lines and images use.
    std::uniform_real_distribution<float> anywhere(-20, 180), size(0.5f, 40);
    std::vector<Shape> shapes;
    for (std::size_t i = 0; i < 300; ++i) {
        const float x0 = anywhere(random), y0 = anywhere(random), x1 = x0 + size(random), y1 = y0 + size(random);
        const DrawList::Point a{x0, y0}, b{x1, y0}, c{x1, y1}, d{x0, y1};
        Shape s{{}, ColorOf(random, i)};
        if (i % 2) s.corners = {a, b, c, a, c, d};
        else s.corners = {d, c, b, d, b, a};
        shapes.push_back(std::move(s));
    }
    return shapes;
}

std::vector<Shape> SomeDiscs(std::mt19937& random, bool shadows) {
    // Fans about a centre, overlapping one another, like the park's shadows and heads.
    std::uniform_real_distribution<float> anywhere(-10, 170), radius(1, 30);
    std::vector<Shape> shapes;
    for (std::size_t i = 0; i < 150; ++i) {
        const DrawList::Point c{anywhere(random), anywhere(random)};
        const float rx = radius(random), ry = radius(random);
        Shape s{{}, shadows ? Rgba{0, 0, 0, 40} : ColorOf(random, i)};
        DrawList::Point last{c.x + rx, c.y};
        for (int k = 1; k <= 14; ++k) {
            const float angle = 6.2831853f * static_cast<float>(k) / 14;
            const DrawList::Point next{c.x + rx * std::cos(angle), c.y + ry * std::sin(angle)};
            s.corners.insert(s.corners.end(), {c, last, next});
            last = next;
        }
        shapes.push_back(std::move(s));
    }
    return shapes;
}

std::vector<Shape> Discs(std::mt19937& random) { return SomeDiscs(random, false); }
// Discs in the top left corner only: the first picture of a list, so the next ones need more
// room for their see-through rows than it did.
std::vector<Shape> CornerDiscs(std::mt19937& random) {
    std::vector<Shape> shapes = Discs(random);
    for (Shape& s : shapes)
        for (DrawList::Point& p : s.corners) p = {p.x / 4, p.y / 4};
    return shapes;
}
// All see-through in one colour, so they go to the renderer together: each must still blend
// where it overlaps another.
std::vector<Shape> Shadows(std::mt19937& random) { return SomeDiscs(random, true); }

TEST_P(DrawListTest, FillsExactlyThePixelsTheRenderersOwnTrianglesFill) {
    const SDL_Rect inset{7, 5, 130, 100};
    // Bands over the whole picture, and over a part of it with a gap.
    const Backdrop sky{{{0, 0, WIDTH, 50}, {40, 90, 200, 255}}, {{0, 50, WIDTH, HEIGHT - 50}, {60, 120, 220, 255}}};
    const Backdrop patches{{{10, 10, 60, 40}, {40, 90, 200, 255}}, {{-5, 70, 100, 200}, {60, 120, 220, 255}}};
    const struct {
        const char* name;
        Backdrop backdrop;
        std::function<std::vector<Shape>(std::mt19937&)> shapes;
        const SDL_Rect* viewport;
    } cases[] = {
        {"discs in a corner over the sky", sky, CornerDiscs, nullptr},
        {"triangles", {}, Triangles, nullptr},
        {"triangles in an inset viewport", {}, Triangles, &inset},
        {"triangles over a sky", sky, Triangles, nullptr},
        {"the same again", sky, Triangles, nullptr},
        {"overlapping discs over the sky", sky, Discs, nullptr},
        {"overlapping shadows of one colour", sky, Shadows, nullptr},
        {"triangles over a sky in an inset viewport", sky, Triangles, &inset},
        {"long slivers from far off the picture", sky, Slivers, nullptr},
        {"upright rectangles over patches", patches, UprightRectangles, nullptr},
        {"overlapping discs in an inset viewport", {}, Discs, &inset},
    };
    DrawList list(Renderer());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::mt19937 random(17);
        const std::vector<Shape> shapes = c.shapes(random);
        const Picture expected = DrawnByTheRenderer(c.backdrop, shapes, c.viewport);
        const Picture drawn = DrawnByTheList(list, c.backdrop, shapes, c.viewport);
        ASSERT_EQ(drawn.size(), expected.size());
        std::size_t differing = 0, first = drawn.size();
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            if (drawn[i] == expected[i]) continue;
            if (differing++ == 0) first = i;
        }
        EXPECT_EQ(differing, 0u) << "first at x " << first % WIDTH << ", y " << first / WIDTH;
        // The picture is no blank: the shapes changed most of it.
        std::size_t background = 0;
        for (std::uint32_t p : expected) background += p == 0x5AA046;
        EXPECT_LT(background, expected.size() / 2);
    }
}

INSTANTIATE_TEST_SUITE_P(Pictures, DrawListTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "WrittenDirectly" : "ThroughTheRenderer"; });

}  // namespace
}  // namespace sp
