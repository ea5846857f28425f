/*
 * Shares list indices out to threads through one atomic counter and reports each finished entry
 * through its own flag, on which the owner can wait.
 */
#include "platform/sdl/AheadWorkers.h"

#include "platform/log/Log.h"

#include <algorithm>
#include <system_error>

namespace sp {

bool AheadWorkers::Start(std::size_t count, unsigned maxWorkers, std::string_view what, const Worker& worker) {
    Stop();
    const unsigned cores = std::thread::hardware_concurrency();
    if (cores < 2 || count == 0) return false;
    count_ = count;
    next_ = 0;
    done_ = std::make_unique<std::atomic<bool>[]>(count);
    // With 8 cores, 4 workers allowed and 3 entries, min(4, 7, 3) gives 3 threads.
    const auto threads = static_cast<unsigned>(std::min<std::size_t>({maxWorkers, cores - 1, count}));
    for (unsigned i = 0; i < threads; ++i) try {
        threads_.emplace_back([this, worker](std::stop_token stop) {
            worker([this, &stop](const Body& body) {
                for (std::size_t k = next_++; k < count_ && !stop.stop_requested(); k = next_++) {
                    body(k);
                    // The release pairs with the acquire in WaitFor, so the owner sees all that
                    // body wrote.
                    done_[k].store(true, std::memory_order_release);
                    done_[k].notify_one();
                }
            });
        });
    } catch (const std::system_error& error) {
        Log::Warning("cannot start a thread to {}: {}", what, error.what());
        break;
    }
    if (threads_.empty()) Stop();
    return !threads_.empty();
}

void AheadWorkers::Stop() {
    // Destroying a jthread requests its stop and joins it, so the flags are freed only after their
    // last writer.
    threads_.clear();
    done_.reset();
    count_ = 0;
}

}  // namespace sp
