#pragma once

#include <cstdint>
#include <utility>

namespace sp {

// Heap allocations made through operator new, on any thread, since the program started. A test
// program that uses this counts every allocation: the file defining it replaces the global
// operator new.
std::int64_t HeapAllocations();

// The heap allocations made while `work` runs.
template <typename Work>
std::int64_t HeapAllocationsDuring(Work&& work) {
    const std::int64_t before = HeapAllocations();
    std::forward<Work>(work)();
    return HeapAllocations() - before;
}

}  // namespace sp
