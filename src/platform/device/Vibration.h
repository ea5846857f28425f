#pragma once

#include <string_view>

namespace sp {

// The haptic feedback kinds a phone offers, in the order games usually number them.
enum class HapticType {
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6,
};

std::string_view HapticTypeName(HapticType type);

// The device's vibration motor.
class VibrationDevice {
public:
    virtual ~VibrationDevice() = default;
    virtual void Vibrate(HapticType type) = 0;

    // The device in use. Without one set, a headless device that only records requests is used.
    static VibrationDevice& Get();
    // nullptr switches back to the built-in headless device.
    static void Set(VibrationDevice* device);
};

}  // namespace sp
