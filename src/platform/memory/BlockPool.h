#pragma once

#include <cstddef>
#include <new>

namespace sp {

// Small blocks kept on free lists by size, for the objects a frame makes and drops again (tweens,
// routine frames and their states): once a size has been used, the next block of that size comes
// from its list instead of the heap; a list that runs dry is refilled with several blocks at once.
// Blocks go back to their list, never to the heap, so a steady frame allocates nothing. Sizes
// above MAX_BLOCK, and over-aligned types, go to the heap directly.
// The lists are per thread; a block freed on another thread joins that thread's list.
class BlockPool {
public:
    static constexpr std::size_t GRAIN = 16;
    static constexpr std::size_t MAX_BLOCK = 2048;

    static void* Allocate(std::size_t size);
    // `size` is the one the block was allocated with.
    static void Free(void* block, std::size_t size) noexcept;

    // Blocks of this thread handed out and not yet freed, and blocks waiting on its lists.
    static std::size_t InUse();
    static std::size_t Waiting();
};

// An allocator on the BlockPool, for std::allocate_shared and containers of small objects.
template <typename T>
class PoolAllocator {
public:
    using value_type = T;

    PoolAllocator() noexcept = default;
    template <typename U>
    PoolAllocator(const PoolAllocator<U>&) noexcept {}

    T* allocate(std::size_t count) {
        if constexpr (alignof(T) > BlockPool::GRAIN) {
            return static_cast<T*>(::operator new(count * sizeof(T), std::align_val_t(alignof(T))));
        } else {
            return static_cast<T*>(BlockPool::Allocate(count * sizeof(T)));
        }
    }
    void deallocate(T* block, std::size_t count) noexcept {
        if constexpr (alignof(T) > BlockPool::GRAIN) {
            ::operator delete(block, count * sizeof(T), std::align_val_t(alignof(T)));
        } else {
            BlockPool::Free(block, count * sizeof(T));
        }
    }

    template <typename U>
    friend bool operator==(const PoolAllocator&, const PoolAllocator<U>&) noexcept {
        return true;
    }
};

}  // namespace sp
