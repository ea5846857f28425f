/*
 * Checks that the record of vibration requests keeps the latest ones in order and never moves its
 * storage. The address is taken before the first request, so the room must be there from the
 * start.
 */
#include "platform/headless/HeadlessVibration.h"

#include <gtest/gtest.h>

namespace sp {
namespace {

// Neighbouring requests differ in type, so an entry lost or swapped within the record shows up as
// a mismatch.
HapticType TypeOf(std::size_t i) { return static_cast<HapticType>(i % 7); }

TEST(HeadlessVibrationTest, KeepsOnlyTheLatestRequestsInOrderWithoutGrowing) {
    HeadlessVibration vibration;
    const HapticType* storage = vibration.Requests().data();
    constexpr std::size_t requested = 5 * HeadlessVibration::REQUEST_RECORD_LIMIT + 3;
    for (std::size_t i = 0; i < requested; ++i) vibration.Vibrate(TypeOf(i));

    const auto& requests = vibration.Requests();
    ASSERT_GE(requests.size(), HeadlessVibration::REQUEST_RECORD_LIMIT);
    ASSERT_LT(requests.size(), 2 * HeadlessVibration::REQUEST_RECORD_LIMIT);
    EXPECT_EQ(requests.data(), storage);
    for (std::size_t i = 0; i < requests.size(); ++i) {
        EXPECT_EQ(requests[i], TypeOf(requested - requests.size() + i)) << i;
    }
}

}  // namespace
}  // namespace sp
