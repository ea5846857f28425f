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

}  // namespace
}  // namespace sp
