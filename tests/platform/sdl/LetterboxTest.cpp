/*
 * Checks that a 9:16 picture is centred in windows of other shapes, and that window points,
 * counted from the top, become points counted upwards from the viewport's lower left.
 */
#include "platform/sdl/Letterbox.h"

#include <gtest/gtest.h>

namespace sp {
namespace {

struct FitCase {
    int width, height;
    Viewport expected;
};

class FitViewportTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitViewportTest, KeepsThePortraitShapeCentred) {
    EXPECT_EQ(FitViewport(GetParam().width, GetParam().height), GetParam().expected);
}

// At 1000 x 960 the height decides: 960 * 9 / 16 = 540 wide, leaving (1000 - 540) / 2 = 230 on
// each side. At 1 x 1000 the offset 499.5 is cut to 499.
INSTANTIATE_TEST_SUITE_P(Windows, FitViewportTest,
                         ::testing::Values(FitCase{540, 960, {0, 0, 540, 960}},       // exact shape
                                           FitCase{1000, 960, {230, 0, 540, 960}},    // bars left and right
                                           FitCase{540, 1200, {0, 120, 540, 960}},    // bars top and bottom
                                           FitCase{1, 1000, {0, 499, 1, 1}},          // never empty
                                           FitCase{0, 960, {0, 0, 0, 0}}));           // minimised

TEST(WindowToScreenTest, MeasuresFromTheViewportsLowerLeftCorner) {
    const Viewport v{230, 0, 540, 960};
    const ScreenPoint p = WindowToScreen(v, 230 + 100, 960 - 40);
    EXPECT_FLOAT_EQ(p.x, 100);
    EXPECT_FLOAT_EQ(p.y, 40);
}

}  // namespace
}  // namespace sp
