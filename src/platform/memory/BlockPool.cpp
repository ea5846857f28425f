#include "platform/memory/BlockPool.h"

#include <algorithm>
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
    // Blocks taken from the heap for each class so far.
    std::array<std::size_t, CLASS_COUNT> made{};
    std::size_t inUse = 0;
    std::size_t waiting = 0;
};

// Plain data, so the lists need no destructor: their blocks live as long as the thread's program.
thread_local Lists lists;

// Sizes 1..16 share class 0, 17..32 class 1, and so on; 0 counts as 1.
std::size_t ClassOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / BlockPool::GRAIN; }

// A class that runs dry takes as many blocks again as it has made (at least MIN_REFILL_BYTES, at
// most MAX_REFILL_BYTES worth) in one piece, so a count that keeps creeping up to new highs
// reaches the heap seldom, as a vector's growth does. The pieces are never given back.
constexpr std::size_t MIN_REFILL_BYTES = 1024;
constexpr std::size_t MAX_REFILL_BYTES = 256 * 1024;

// Takes a piece for class `index` from the heap, keeps its first block for the caller and puts the
// rest on the class's list.
void* Refill(std::size_t index) {
    const std::size_t blockSize = (index + 1) * BlockPool::GRAIN;
    const std::size_t wanted = std::max(lists.made[index], MIN_REFILL_BYTES / blockSize);
    const std::size_t count = std::clamp<std::size_t>(wanted, 1, std::max<std::size_t>(1, MAX_REFILL_BYTES / blockSize));
    auto* piece = static_cast<unsigned char*>(::operator new(count * blockSize));
    lists.made[index] += count;
    for (std::size_t i = count - 1; i >= 1; --i) {
        auto* spare = reinterpret_cast<FreeBlock*>(piece + i * blockSize);
        spare->next = lists.heads[index];
        lists.heads[index] = spare;
    }
    lists.waiting += count - 1;
    return piece;
}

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
        return Refill(index);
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
