#pragma once

#include "platform/device/Vibration.h"

#include <vector>

namespace sp {

// Vibrates nothing; remembers every request in order.
class HeadlessVibration final : public VibrationDevice {
public:
    void Vibrate(HapticType type) override { requests_.push_back(type); }
    const std::vector<HapticType>& Requests() const { return requests_; }
    void Clear() { requests_.clear(); }

private:
    std::vector<HapticType> requests_;
};

}  // namespace sp
