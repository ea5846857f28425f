/*
 * Checks the random source: the same seed repeats a sequence, integer ranges leave out their upper
 * bound, and float ranges may reach it. Random keeps its state behind static calls, so a draw
 * depends on the seed and on the draws made before it.
 */
#include "platform/device/Random.h"

#include "support/FreshRunTest.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace sp {
namespace {

class RandomTest : public FreshRunTest {};

TEST_F(RandomTest, SameSeedGivesTheSameSequence) {
    // Mixes the three kinds of draw, so the order and the number of steps each kind takes must
    // repeat as well.
    auto draw = [](std::uint64_t seed) {
        Random::Seed(seed);
        std::vector<float> values;
        for (int i = 0; i < 20; ++i) {
            values.push_back(static_cast<float>(Random::Range(0, 1000)));
            values.push_back(Random::Range(-5.0f, 5.0f));
            values.push_back(Random::Value());
        }
        return values;
    };
    EXPECT_EQ(draw(42), draw(42));
    EXPECT_NE(draw(42), draw(43));
}

TEST_F(RandomTest, IntegerRangeExcludesItsUpperBoundAndHitsEveryValue) {
    struct Case {
        int min, max;
    };
    // The last case starts at the smallest int, written as -2147483647 - 1 because 2147483648 does
    // not fit an int. Its width is still 3, so the subtraction below cannot overflow.
    for (const Case c : {Case{0, 3}, Case{-2, 2}, Case{7, 8}, Case{-2147483647 - 1, -2147483647 + 2}}) {
        std::set<int> seen;
        for (int i = 0; i < 500; ++i) {
            const int v = Random::Range(c.min, c.max);
            ASSERT_GE(v, c.min);
            ASSERT_LT(v, c.max);
            seen.insert(v);
        }
        EXPECT_EQ(static_cast<int>(seen.size()), c.max - c.min) << c.min << ".." << c.max;
    }
}

TEST_F(RandomTest, EmptyIntegerRangeGivesItsLowerBound) {
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 2), 5);
}

TEST_F(RandomTest, FloatRangeStaysWithinBothBounds) {
    // The start values lie at the opposite ends, so the first draw replaces them. With 5000 even
    // draws, missing the lowest or highest hundredth is practically impossible.
    float lowest = 1, highest = 0;
    for (int i = 0; i < 5000; ++i) {
        const float v = Random::Range(0.25f, 0.75f);
        ASSERT_GE(v, 0.25f);
        ASSERT_LE(v, 0.75f);
        const float u = Random::Value();
        lowest = std::min(lowest, u);
        highest = std::max(highest, u);
    }
    EXPECT_LT(lowest, 0.01f);
    EXPECT_GT(highest, 0.99f);
    EXPECT_EQ(Random::Range(2.0f, 2.0f), 2.0f);
}

}  // namespace
}  // namespace sp
