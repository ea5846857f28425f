#include "platform/memory/BlockPool.h"

#include <array>

namespace sp {

namespace {

constexpr std::size_t CLASS_COUNT = BlockPool::MAX_BLOCK / BlockPool::GRAIN;

// A free block holds the link to the next free block of its size.
struct FreeBlock {
    FreeBlock* next;
};

struct Lists {
    std::array<FreeBlock*, CLASS_COUNT> heads{};
    std::size_t inUse = 0;
    std::size_t waiting = 0;
};

// Plain data, so the lists need no destructor: their blocks live as long as the thread's program.
thread_local Lists lists;

// Sizes 1..16 share class 0, 17..32 class 1, and so on; 0 counts as 1.
std::size_t ClassOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / BlockPool::GRAIN; }

}  // namespace

void* BlockPool::Allocate(std::size_t size) {
    if (size > MAX_BLOCK) return ::operator new(size);
    const std::size_t index = ClassOf(size);
    ++lists.inUse;
    if (FreeBlock* block = lists.heads[index]) {
        lists.heads[index] = block->next;
        --lists.waiting;
        return block;
    }
    try {
        return ::operator new((index + 1) * GRAIN);
    } catch (...) {
        --lists.inUse;
        throw;
    }
}

void BlockPool::Free(void* block, std::size_t size) noexcept {
    if (!block) return;
    if (size > MAX_BLOCK) {
        ::operator delete(block, size);
        return;
    }
    const std::size_t index = ClassOf(size);
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = lists.heads[index];
    lists.heads[index] = freed;
    if (lists.inUse > 0) --lists.inUse;
    ++lists.waiting;
}

std::size_t BlockPool::InUse() { return lists.inUse; }

std::size_t BlockPool::Waiting() { return lists.waiting; }

}  // namespace sp
