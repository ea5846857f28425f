#include "platform/sdl/SpriteCache.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace sp {
namespace {

std::uint8_t AlphaAt(SDL_Surface* s, int x, int y) {
    return static_cast<const std::uint8_t*>(s->pixels)[y * s->pitch + x * 4 + 3];
}

struct ShapeCase {
    SpriteShape shape;
    // Coverage at the centre and at the top-left corner of a 40 x 40 raster.
    bool centre, corner;
};

class RasterizeShapeTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(RasterizeShapeTest, FillsWhereTheShapeIs) {
    SDL_Surface* s = RasterizeShape(GetParam().shape, 40, 40, 0.25f, 0.2f);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 40);
    EXPECT_EQ(AlphaAt(s, 20, 20) > 200, GetParam().centre);
    EXPECT_EQ(AlphaAt(s, 0, 0) > 200, GetParam().corner);
    SDL_FreeSurface(s);
}

INSTANTIATE_TEST_SUITE_P(Shapes, RasterizeShapeTest,
                         ::testing::Values(ShapeCase{SpriteShape::Rect, true, true},
                                           ShapeCase{SpriteShape::RoundRect, true, false},
                                           ShapeCase{SpriteShape::Circle, true, false},
                                           ShapeCase{SpriteShape::Ring, false, false},
                                           ShapeCase{SpriteShape::Triangle, true, false}));

TEST(RasterizeShapeTest, EdgesAreSmooth) {
    SDL_Surface* s = RasterizeShape(SpriteShape::Circle, 64, 64, 0, 0);
    ASSERT_NE(s, nullptr);
    int partial = 0;
    for (int x = 0; x < 64; ++x) {
        const auto a = AlphaAt(s, x, 32 - 20);
        partial += a > 10 && a < 245;
    }
    EXPECT_GE(partial, 2);
    SDL_FreeSurface(s);
}

}  // namespace
}  // namespace sp
