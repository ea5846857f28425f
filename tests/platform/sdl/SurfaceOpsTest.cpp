/*
 * Checks two operations on RGBA surfaces: ScaleSurface, which resizes by averaging boxes of
 * pixels, and OpaqueInside, which finds a rectangle of fully opaque pixels. Scaling is compared
 * byte for byte with small pictures worked out by hand. The rectangle is checked for what it may
 * contain and for a least size, not for an exact position.
 */
#include "platform/sdl/SurfaceOps.h"

#include "platform/sdl/SpriteCache.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace sp {
namespace {

using Pixel = std::array<Uint8, 4>;

struct ScaleCase {
    const char* name;
    int fromWidth, fromHeight;
    std::vector<Pixel> from;  // row by row, RGBA
    int toWidth, toHeight;
    std::vector<Pixel> expected;
};

class ScaleSurfaceTest : public ::testing::TestWithParam<ScaleCase> {};

// Each output pixel is the box of source pixels it covers, averaged with alpha as the weight:
// transparent pixels thin the alpha but do not darken the colour.
TEST_P(ScaleSurfaceTest, AveragesTheBoxEachPixelCovers) {
    const ScaleCase& c = GetParam();
    SDL_Surface* source = NewRgbaSurface(c.fromWidth, c.fromHeight);
    ASSERT_NE(source, nullptr);
    // Pixels are placed by pitch because a surface's rows may be padded, while the list in the
    // case is packed.
    for (int y = 0; y < c.fromHeight; ++y)
        for (int x = 0; x < c.fromWidth; ++x)
            std::copy_n(c.from[static_cast<std::size_t>(y * c.fromWidth + x)].data(), 4,
                        static_cast<Uint8*>(source->pixels) + y * source->pitch + x * 4);
    SDL_Surface* scaled = ScaleSurface(source, c.toWidth, c.toHeight);
    ASSERT_NE(scaled, nullptr);
    ASSERT_EQ(scaled->w, c.toWidth);
    ASSERT_EQ(scaled->h, c.toHeight);
    for (int y = 0; y < c.toHeight; ++y)
        for (int x = 0; x < c.toWidth; ++x) {
            const Uint8* p = static_cast<const Uint8*>(scaled->pixels) + y * scaled->pitch + x * 4;
            EXPECT_EQ((Pixel{p[0], p[1], p[2], p[3]}), c.expected[static_cast<std::size_t>(y * c.toWidth + x)])
                << "at " << x << "," << y;
        }
    SDL_FreeSurface(scaled);
    SDL_FreeSurface(source);
}

constexpr Pixel RED{255, 0, 0, 255}, BLUE{0, 0, 255, 255}, CLEAR{0, 0, 0, 0}, HALF_GREEN{0, 200, 0, 128};

// Results are rounded down. Red with half green has a total alpha of 255 + 128 = 383: red is 255 *
// 255 / 383 = 169, green 200 * 128 / 383 = 66, and alpha 383 / 2 = 191. One opaque pixel of four
// keeps full red at alpha 255 / 4 = 63. The all-clear case has a total weight of zero, which
// cannot be divided by.
INSTANTIATE_TEST_SUITE_P(
    Boxes, ScaleSurfaceTest,
    ::testing::Values(
        ScaleCase{"OneOpaqueOfFour", 2, 2, {RED, CLEAR, CLEAR, CLEAR}, 1, 1, {Pixel{255, 0, 0, 63}}},
        ScaleCase{"ColoursWeightedByAlpha", 2, 1, {RED, HALF_GREEN}, 1, 1, {Pixel{169, 66, 0, 191}}},
        ScaleCase{"HalvedRowByRow", 4, 2, {RED, RED, BLUE, BLUE, RED, CLEAR, BLUE, BLUE}, 2, 1,
                  {Pixel{255, 0, 0, 191}, BLUE}},
        // Three columns into two: the middle column belongs to both boxes.
        ScaleCase{"OverlappingBoxes", 3, 1, {RED, BLUE, CLEAR}, 2, 1, {Pixel{127, 0, 127, 255}, Pixel{0, 0, 255, 127}}},
        ScaleCase{"StretchedUp", 1, 1, {HALF_GREEN}, 2, 2, {HALF_GREEN, HALF_GREEN, HALF_GREEN, HALF_GREEN}},
        ScaleCase{"AllClear", 2, 2, {CLEAR, CLEAR, CLEAR, CLEAR}, 1, 1, {CLEAR}}),
    [](const auto& info) { return std::string(info.param.name); });

struct OpaqueCase {
    SpriteShape shape;
    int width, height;
    // Of the whole picture, the least share the opaque rectangle must have (0: none at all).
    double share;
};

class OpaqueInsideTest : public ::testing::TestWithParam<OpaqueCase> {};

TEST_P(OpaqueInsideTest, FindsALargeRectangleOfOpaquePixelsOnly) {
    const OpaqueCase& c = GetParam();
    SDL_Surface* s = RasterizeShape(c.shape, c.width, c.height, 0.3f, 0.2f);
    ASSERT_NE(s, nullptr);
    const SDL_Rect inside = OpaqueInside(s);
    // An empty rectangle skips this loop, so the share below is what catches a result that is too
    // small.
    for (int y = inside.y; y < inside.y + inside.h; ++y)
        for (int x = inside.x; x < inside.x + inside.w; ++x)
            ASSERT_EQ(static_cast<const std::uint8_t*>(s->pixels)[y * s->pitch + x * 4 + 3], 255) << x << "," << y;
    const double share = static_cast<double>(inside.w) * inside.h / (static_cast<double>(c.width) * c.height);
    if (c.share == 0) EXPECT_EQ(share, 0);
    else EXPECT_GE(share, c.share);
    SDL_FreeSurface(s);
}

// The bounds sit just under what geometry allows: the largest square in a circle covers half of
// its box, and the largest rectangle in a triangle a quarter, hence 0.45 and 0.24.
INSTANTIATE_TEST_SUITE_P(Shapes, OpaqueInsideTest,
                         ::testing::Values(OpaqueCase{SpriteShape::Rect, 30, 20, 1.0}, OpaqueCase{SpriteShape::RoundRect, 160, 115, 0.7},
                                           OpaqueCase{SpriteShape::Circle, 75, 75, 0.45}, OpaqueCase{SpriteShape::Triangle, 70, 64, 0.24},
                                           OpaqueCase{SpriteShape::Ring, 80, 80, 0}));

}  // namespace
}  // namespace sp
