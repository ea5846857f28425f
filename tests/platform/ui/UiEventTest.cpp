/*
 * Checks that a listener stays registered as long as the Subscription handle returned for it is
 * held, wherever that handle is moved, and that the handle copes when its event is destroyed
 * first.
 */
#include "platform/ui/UiEvent.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace sp {
namespace {

TEST(UiEventTest, ASubscriptionListensUntilItIsDroppedResetOrReplacedAndMovesWithoutDoublingUp) {
    UiEvent<int> event;
    int sum = 0;
    UiEvent<int>::Subscription first = event.Subscribe([&sum](int v) { sum += v; });
    UiEvent<int>::Subscription moved = std::move(first);
    event.Invoke(1);
    EXPECT_EQ(sum, 1);
    EXPECT_FALSE(first.Active());
    EXPECT_TRUE(moved.Active());

    // Assigning over a live handle drops the listener it held. The second Invoke then adds 10 to
    // the earlier 1 for 11; a leftover first listener would make it 12.
    moved = event.Subscribe([&sum](int v) { sum += 10 * v; });
    event.Invoke(1);
    EXPECT_EQ(sum, 11);
    EXPECT_EQ(event.ListenerCount(), 1u);

    {
        UiEvent<int>::Subscription scoped = event.Subscribe([&sum](int v) { sum += 100 * v; });
        EXPECT_EQ(event.ListenerCount(), 2u);
    }
    moved.Reset();
    EXPECT_EQ(event.ListenerCount(), 0u);
}

TEST(UiEventTest, ASubscriptionOutlivingItsEventLetsGoWithoutTouchingIt) {
    auto event = std::make_unique<UiEvent<>>();
    UiEvent<>::Subscription subscription = event->Subscribe([] {});
    event.reset();
    EXPECT_FALSE(subscription.Active());
    subscription.Reset();
}

}  // namespace
}  // namespace sp
