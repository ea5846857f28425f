/*
 * Checks that a member callback compares equal by object and method together, that calling it
 * respects virtual overrides, and that an empty one tests as false.
 */
#include "core/MemberCallback.h"

#include <gtest/gtest.h>

namespace sp {
namespace {

struct Base {
    virtual ~Base() = default;
    void OnA(int value) { total += value; }
    virtual void OnB(int value) { total -= value; }
    int total = 0;
};

struct Derived : Base {
    void OnB(int value) override { total += 10 * value; }
};

using Callback = MemberCallback<int>;

TEST(MemberCallbackTest, EqualityIsSameObjectAndSameMethod) {
    Derived first;
    Derived second;
    const Callback registered = Callback::Of(&first, &Base::OnA);

    EXPECT_EQ(registered, Callback::Of(&first, &Base::OnA));
    EXPECT_EQ(registered, Callback::Of(static_cast<Base*>(&first), &Base::OnA));
    EXPECT_NE(registered, Callback::Of(&second, &Base::OnA));
    EXPECT_NE(registered, Callback::Of(&first, &Base::OnB));
    // These count as different methods, although calling either on this object runs the same
    // override.
    EXPECT_NE(Callback::Of(&first, &Base::OnB), Callback::Of(&first, &Derived::OnB));
    EXPECT_NE(registered, Callback());
    EXPECT_EQ(Callback(), Callback());
}

TEST(MemberCallbackTest, CallsTheMethodOnItsObjectVirtually) {
    Derived object;
    Callback::Of(&object, &Base::OnA)(2);
    Callback::Of(&object, &Base::OnB)(3);

    // OnA adds 2, then OnB reaches the override and adds 10 * 3, giving 32. Calling the base
    // version instead would give 2 - 3 = -1.
    EXPECT_EQ(object.total, 32);
    EXPECT_FALSE(Callback());
    EXPECT_TRUE(Callback::Of(&object, &Base::OnA));
}

}  // namespace
}  // namespace sp
