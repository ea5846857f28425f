#include "platform/device/Vibration.h"

#include "platform/headless/HeadlessVibration.h"

namespace sp {

namespace {
HeadlessVibration& BuiltIn() {
    static HeadlessVibration device;
    return device;
}
VibrationDevice* current = nullptr;
}  // namespace

std::string_view HapticTypeName(HapticType type) {
    switch (type) {
        case HapticType::Selection: return "Selection";
        case HapticType::Success: return "Success";
        case HapticType::Warning: return "Warning";
        case HapticType::Failure: return "Failure";
        case HapticType::LightImpact: return "LightImpact";
        case HapticType::MediumImpact: return "MediumImpact";
        case HapticType::HeavyImpact: return "HeavyImpact";
    }
    return "";
}

VibrationDevice& VibrationDevice::Get() { return current ? *current : BuiltIn(); }
void VibrationDevice::Set(VibrationDevice* device) { current = device; }

}  // namespace sp
