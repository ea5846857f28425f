#include "platform/math/Quat.h"

#include <gtest/gtest.h>

namespace sp {
namespace {

// Asking for some of the angles gives those exactly as the full set has them, and 0 for the rest.
TEST(QuatTest, SomeEulerAnglesMatchTheFullSetToTheBit) {
    const Quat rotations[] = {
        Quat::Euler(10, 20, 30), Quat::Euler(-35, 170, -80), Quat::Euler(90, 45, 0), Quat::Euler(-90, 10, 0),
        Quat::LookRotation({1, -2, 3}), Quat{},
    };
    for (const Quat& q : rotations) {
        const Vec3 all = q.EulerAngles();
        for (int mask = 0; mask < 8; ++mask) {
            SCOPED_TRACE(mask);
            const bool x = mask & 1, y = mask & 2, z = mask & 4;
            const Vec3 some = q.EulerAngles(x, y, z);
            EXPECT_EQ(some.x, x ? all.x : 0.0f);
            EXPECT_EQ(some.y, y ? all.y : 0.0f);
            EXPECT_EQ(some.z, z ? all.z : 0.0f);
        }
    }
}

// A turn starts and ends on its end rotations exactly (the far one negated when that way is
// shorter), and between them stays on the unit sphere, the same angle from both ends halfway.
TEST(QuatTest, AnArcRunsFromItsFirstRotationToItsLastToTheBit) {
    struct Case {
        Quat from, to;
    };
    const Case cases[] = {
        {Quat::Euler(0, 0, 0), Quat::Euler(0, 90, 0)},
        {Quat::Euler(10, 20, 30), Quat::Euler(-35, 170, -80)},
        {Quat::Euler(-5, 300, 12), Quat::Euler(40, 10, -60)},
    };
    for (const Case& c : cases) {
        const QuatArc arc(c.from, c.to);
        const float dot = c.from.x * c.to.x + c.from.y * c.to.y + c.from.z * c.to.z + c.from.w * c.to.w;
        const Quat end = dot < 0 ? Quat{-c.to.x, -c.to.y, -c.to.z, -c.to.w} : c.to;
        EXPECT_EQ(arc.At(0), c.from);
        EXPECT_EQ(arc.At(-1), c.from) << "clamped";
        EXPECT_EQ(arc.At(1), end);
        const Quat half = arc.At(0.5f);
        EXPECT_NEAR(half.x * half.x + half.y * half.y + half.z * half.z + half.w * half.w, 1, 1e-5f);
        EXPECT_NEAR(AngleBetween(c.from, half), AngleBetween(half, end), 1e-2f);
        EXPECT_NEAR(AngleBetween(arc.At(1e-4f), c.from), 0, 0.05f);
    }
}

}  // namespace
}  // namespace sp
