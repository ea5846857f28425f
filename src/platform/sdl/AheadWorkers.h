#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>
#include <thread>
#include <vector>

namespace sp {

// Entries of a fixed list shared out over a few worker threads: each worker takes the next entry
// not yet taken, in list order, so the owner can wait for the one entry it needs while the others
// go on. An entry's results are written by one worker and read by the owner after `WaitFor`.
class AheadWorkers {
public:
    using Body = std::function<void(std::size_t)>;
    // Runs once on each worker thread; it sets up what the worker needs (fonts of its own) and
    // calls `each` with the work for one entry, which `each` runs for every entry the worker takes.
    using Worker = std::function<void(const std::function<void(const Body&)>& each)>;

    AheadWorkers() = default;
    AheadWorkers(const AheadWorkers&) = delete;
    AheadWorkers& operator=(const AheadWorkers&) = delete;
    ~AheadWorkers() { Stop(); }

    // Starts up to `maxWorkers` threads over `count` entries, never more than the cores but one nor
    // than the entries. A thread that cannot be started leaves its share to the others; `what`
    // names the work in that warning. False when no worker runs (the owner then does the work).
    bool Start(std::size_t count, unsigned maxWorkers, std::string_view what, const Worker& worker);
    // Blocks until entry `k` is finished.
    void WaitFor(std::size_t k) const { done_[k].wait(false, std::memory_order_acquire); }
    // Stops the workers after the entry each is on and joins them.
    void Stop();

private:
    std::size_t count_ = 0;
    std::unique_ptr<std::atomic<bool>[]> done_;
    std::atomic<std::size_t> next_ = 0;
    std::vector<std::jthread> threads_;
};

}  // namespace sp
