#pragma once

#include "platform/device/Vibration.h"
#include "platform/sdl/SdlSystem.h"

#include <cstdint>

struct _SDL_GameController;

namespace sp {

// A desktop's vibration: a rumble on the first connected game controller, nothing without one.
class ControllerRumble final : public VibrationDevice {
public:
    struct Pattern {
        std::uint16_t low;   // the heavy motor
        std::uint16_t high;  // the light motor
        std::uint32_t milliseconds;
    };
    static Pattern PatternOf(HapticType type);

    ControllerRumble();
    ~ControllerRumble() override;
    ControllerRumble(const ControllerRumble&) = delete;
    ControllerRumble& operator=(const ControllerRumble&) = delete;

    void Vibrate(HapticType type) override;

private:
    // The controller in use, opened on first need and again after it was unplugged.
    _SDL_GameController* Controller();

    SdlSystem sdl_;
    _SDL_GameController* controller_ = nullptr;
};

}  // namespace sp
