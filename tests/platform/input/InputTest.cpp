/*
 * Checks that presses are queued when fed and handed out one per frame. FeedPress only stores a
 * press; BeginFrame makes the oldest stored one current and drops the one before it, so two quick
 * presses reach two frames instead of merging into one.
 */
#include "platform/input/Input.h"

#include "support/FreshRunTest.h"

#include <gtest/gtest.h>

namespace sp {
namespace {

class InputTest : public FreshRunTest {};

TEST_F(InputTest, APressIsSeenByExactlyTheNextFrame) {
    Input::FeedPress({120, 340});
    EXPECT_FALSE(Input::PressBegan());  // not before the frame starts
    Input::BeginFrame();
    ASSERT_TRUE(Input::PressBegan());
    EXPECT_EQ(*Input::PressPosition(), Vec2(120, 340));
    Input::BeginFrame();
    EXPECT_FALSE(Input::PressBegan());
}

TEST_F(InputTest, TwoPressesBeforeOneFrameReachTwoFramesInOrder) {
    Input::FeedPress({1, 2});
    Input::FeedPress({3, 4});
    Input::BeginFrame();
    EXPECT_EQ(*Input::PressPosition(), Vec2(1, 2));
    Input::BeginFrame();
    EXPECT_EQ(*Input::PressPosition(), Vec2(3, 4));
    Input::BeginFrame();
    EXPECT_FALSE(Input::PressPosition().has_value());
}

}  // namespace
}  // namespace sp
