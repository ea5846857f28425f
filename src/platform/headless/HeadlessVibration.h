#pragma once

#include "platform/device/Vibration.h"

#include <cstddef>
#include <vector>

namespace sp {

// Vibrates nothing; remembers the latest requests in order, so a long run does not grow. The
// record's room is taken once, so recording never allocates.
class HeadlessVibration final : public VibrationDevice {
public:
    // Requests() holds at least this many of the latest requests and fewer than twice as many.
    static constexpr std::size_t REQUEST_RECORD_LIMIT = 1024;

    HeadlessVibration() { requests_.reserve(2 * REQUEST_RECORD_LIMIT); }
    void Vibrate(HapticType type) override {
        // Dropping the older half at once keeps the record in order and costs little per request.
        if (requests_.size() >= 2 * REQUEST_RECORD_LIMIT) {
            requests_.erase(requests_.begin(), requests_.begin() + static_cast<std::ptrdiff_t>(REQUEST_RECORD_LIMIT));
        }
        requests_.push_back(type);
    }
    const std::vector<HapticType>& Requests() const { return requests_; }
    void Clear() { requests_.clear(); }

private:
    std::vector<HapticType> requests_;
};

}  // namespace sp
