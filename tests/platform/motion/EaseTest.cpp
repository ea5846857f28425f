/*
 * Checks the easing curves through Evaluate: exact results at and beyond both ends of progress,
 * then a table of values in between.
 */
#include "platform/motion/Ease.h"

#include <gtest/gtest.h>

namespace sp {
namespace {

TEST(EaseTest, EveryCurveStartsAtZeroAndEndsAtOne) {
    // Walks the enum by number, so a curve is covered only while its value lies between Linear and
    // OutBounce.
    for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::OutBounce); ++e) {
        const auto ease = static_cast<Ease>(e);
        EXPECT_EQ(Evaluate(ease, 0), 0) << e;
        EXPECT_EQ(Evaluate(ease, 1), 1) << e;
        EXPECT_EQ(Evaluate(ease, -0.5f), 0) << e << ": progress is clamped";
        EXPECT_EQ(Evaluate(ease, 1.5f), 1) << e;
    }
}

struct Midpoint {
    Ease ease;
    float t;
    float value;
};

TEST(EaseTest, CurvesHaveTheirShape) {
    // The Back curves leave the range 0 to 1: at the mirrored points 0.4 and 0.6, one dips 0.0994
    // below 0 and the other rises 0.0994 above 1.
    const Midpoint cases[] = {
        {Ease::Linear, 0.25f, 0.25f},    {Ease::InQuad, 0.5f, 0.25f},   {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f}, {Ease::InOutSine, 0.5f, 0.5f}, {Ease::OutSine, 0.5f, 0.70711f},
        {Ease::InCubic, 0.5f, 0.125f},   {Ease::OutBack, 0.6f, 1.0994f}, {Ease::InBack, 0.4f, -0.0994f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.value, 1e-3f) << static_cast<int>(c.ease) << " at " << c.t;
}

}  // namespace
}  // namespace sp
