/*
 * Gives the haptic kinds their printable names and hands the choice of device to ServiceSlot, with
 * HeadlessVibration as the built-in one.
 */
#include "platform/device/Vibration.h"

#include "platform/headless/HeadlessVibration.h"
#include "platform/services/ServiceSlot.h"

namespace sp {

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
    // Reached just by a value outside the enumerators; leaving out a default label lets compilers
    // warn when a new kind has no case.
    return "";
}

VibrationDevice& VibrationDevice::Get() { return ServiceSlot<VibrationDevice, HeadlessVibration>::Get(); }
void VibrationDevice::Set(VibrationDevice* device) { ServiceSlot<VibrationDevice, HeadlessVibration>::Set(device); }

}  // namespace sp
