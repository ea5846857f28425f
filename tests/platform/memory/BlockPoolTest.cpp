/*
 * Checks a pool that sorts small blocks into size classes and keeps freed ones for reuse, both
 * directly and through a vector that allocates from it. The pool is reached through static calls
 * and its counts carry over from one test to the next, so the tests compare them with values read
 * earlier in the same test. A block is given back with a size of the class it was taken from.
 */
#include "platform/memory/BlockPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <vector>

namespace sp {
namespace {

struct SizeCase {
    std::size_t allocated;
    std::size_t reused;  // another size of the same class
};

class BlockPoolReuseTest : public ::testing::TestWithParam<SizeCase> {};

// The freed block is preferred over spare ones already waiting in its class, so the second request
// gets the same address back.
TEST_P(BlockPoolReuseTest, AFreedBlockIsHandedOutAgainForAnySizeOfItsClass) {
    const SizeCase c = GetParam();
    const std::size_t inUse = BlockPool::InUse();

    void* first = BlockPool::Allocate(c.allocated);
    EXPECT_EQ(BlockPool::InUse(), inUse + 1);
    // Taken after the first block: a dry class is refilled with spare blocks.
    const std::size_t waiting = BlockPool::Waiting();
    BlockPool::Free(first, c.allocated);
    EXPECT_EQ(BlockPool::InUse(), inUse);
    EXPECT_EQ(BlockPool::Waiting(), waiting + 1);

    void* again = BlockPool::Allocate(c.reused);
    EXPECT_EQ(again, first);
    EXPECT_EQ(BlockPool::Waiting(), waiting);
    BlockPool::Free(again, c.reused);
}

constexpr std::size_t LARGEST = BlockPool::MAX_BLOCK;
// Zero bytes still get a block of the first class, and 40 and 33 share the class that ends at 48.
// The last pair is the largest and the smallest size of the top class.
INSTANTIATE_TEST_SUITE_P(Classes, BlockPoolReuseTest,
                         ::testing::Values(SizeCase{0, 16}, SizeCase{1, 16}, SizeCase{17, 32}, SizeCase{40, 33},
                                           SizeCase{LARGEST, LARGEST - BlockPool::GRAIN + 1}));

TEST(BlockPoolTest, ABlockOfAnotherClassIsNotReusedAndBlocksHoldWhatIsWrittenToThem) {
    std::vector<unsigned char*> blocks;
    for (std::size_t size = 16; size <= 256; size += 16) {
        auto* block = static_cast<unsigned char*>(BlockPool::Allocate(size));
        // Each size writes its own pattern, so overlapping blocks would show up; 256 wraps to 0,
        // which no other size here uses.
        for (std::size_t i = 0; i < size; ++i) block[i] = static_cast<unsigned char>(size);
        blocks.push_back(block);
    }
    for (std::size_t k = 0; k < blocks.size(); ++k) {
        const std::size_t size = 16 * (k + 1);
        for (std::size_t i = 0; i < size; ++i) ASSERT_EQ(blocks[k][i], static_cast<unsigned char>(size)) << size;
    }
    BlockPool::Free(blocks[0], 16);
    void* bigger = BlockPool::Allocate(32);
    EXPECT_NE(bigger, blocks[0]);
    BlockPool::Free(bigger, 32);
    // Starts at 1 because block 0 was already given back above.
    for (std::size_t k = 1; k < blocks.size(); ++k) BlockPool::Free(blocks[k], 16 * (k + 1));
}

TEST(BlockPoolTest, ARefilledClassHandsOutDistinctBlocksAndKeepsTheSpareOnesWaiting) {
    // A class no other test uses, so it starts dry.
    constexpr std::size_t size = 1000;
    const std::size_t waiting = BlockPool::Waiting();
    std::vector<unsigned char*> blocks;
    for (int i = 0; i < 300; ++i) {
        auto* block = static_cast<unsigned char*>(BlockPool::Allocate(size));
        // The pattern repeats after 256 blocks, but neighbours still differ.
        std::fill(block, block + size, static_cast<unsigned char>(i));
        blocks.push_back(block);
    }
    // Pieces are taken in growing sizes, so room is left over beyond what is in use.
    EXPECT_GT(BlockPool::Waiting(), waiting);
    for (std::size_t k = 0; k < blocks.size(); ++k) {
        for (std::size_t i = 0; i < size; ++i) ASSERT_EQ(blocks[k][i], static_cast<unsigned char>(k)) << k;
    }
    const std::size_t spare = BlockPool::Waiting();
    for (unsigned char* block : blocks) BlockPool::Free(block, size);
    // Every freed block stays with the pool, so the count grows by all 300.
    EXPECT_EQ(BlockPool::Waiting(), spare + blocks.size());
}

TEST(BlockPoolTest, BlocksAboveTheLargestClassComeFromTheHeap) {
    const std::size_t inUse = BlockPool::InUse();
    const std::size_t waiting = BlockPool::Waiting();
    // One byte over the limit bypasses the classes, so neither count moves.
    void* big = BlockPool::Allocate(BlockPool::MAX_BLOCK + 1);
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(BlockPool::InUse(), inUse);
    BlockPool::Free(big, BlockPool::MAX_BLOCK + 1);
    EXPECT_EQ(BlockPool::Waiting(), waiting);
}

TEST(BlockPoolTest, AContainerOnThePoolGrowsKeepsItsElementsAndGivesItsBlocksBack) {
    const std::size_t inUse = BlockPool::InUse();
    {
        std::vector<int, PoolAllocator<int>> values;
        for (int i = 0; i < 100; ++i) values.push_back(i * 3);
        for (int i = 0; i < 100; ++i) ASSERT_EQ(values[static_cast<std::size_t>(i)], i * 3);
        // Blocks outgrown on the way to 100 elements have gone back; only the current one is held.
        EXPECT_EQ(BlockPool::InUse(), inUse + 1);
    }
    EXPECT_EQ(BlockPool::InUse(), inUse);
}

}  // namespace
}  // namespace sp
