/*
 * Turns a haptic type into motor strengths and a duration, and plays them on a controller that is
 * checked, and if need be looked for again, at every call.
 */
#include "platform/sdl/ControllerRumble.h"

#include <SDL.h>

namespace sp {

ControllerRumble::Pattern ControllerRumble::PatternOf(HapticType type) {
    // Short light taps for selections and impacts, longer mixed buzzes for outcomes.
    switch (type) {
        // Strengths run to 0xFFFF, so this is about 19% on the light motor alone for 30 ms.
        case HapticType::Selection: return {0x0000, 0x3000, 30};
        case HapticType::Success: return {0x4000, 0x8000, 120};
        case HapticType::Warning: return {0x8000, 0x6000, 180};
        case HapticType::Failure: return {0xC000, 0x8000, 250};
        case HapticType::LightImpact: return {0x2000, 0x6000, 40};
        case HapticType::MediumImpact: return {0x6000, 0x9000, 60};
        case HapticType::HeavyImpact: return {0xC000, 0xC000, 90};
    }
    return {0, 0, 0};
}

ControllerRumble::ControllerRumble() : sdl_(SdlSystem::Controllers) {}

ControllerRumble::~ControllerRumble() {
    // Runs before the members are destroyed, so sdl_ still exists while the handle is closed.
    if (controller_) SDL_GameControllerClose(controller_);
}

SDL_GameController* ControllerRumble::Controller() {
    if (!sdl_.Ok()) return nullptr;
    if (controller_ && SDL_GameControllerGetAttached(controller_)) return controller_;
    // An unplugged controller's handle stays allocated until it is closed.
    if (controller_) SDL_GameControllerClose(controller_);
    controller_ = nullptr;
    SDL_GameControllerUpdate();
    // A failed open leaves the pointer null, so the search goes on to the next joystick.
    for (int i = 0; i < SDL_NumJoysticks() && !controller_; ++i)
        if (SDL_IsGameController(i)) controller_ = SDL_GameControllerOpen(i);
    return controller_;
}

void ControllerRumble::Vibrate(HapticType type) {
    SDL_GameController* controller = Controller();
    if (!controller) return;
    const Pattern pattern = PatternOf(type);
    // A controller without motors refuses the rumble; there is nothing else to do then.
    SDL_GameControllerRumble(controller, pattern.low, pattern.high, pattern.milliseconds);
}

}  // namespace sp
