#pragma once

#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace sp {

// A control that calls its listeners when a press is released on it, while it is interactable
// and enabled. A button set to repeat also calls them at a steady rate while it is held down
// (a held purchase buys again and again); a press that repeated does not click once more when
// released.
class Button : public Selectable {
public:
    UiEvent<> onClick;

    // Held this long, the button starts repeating, once per interval; a delay of 0 never repeats.
    void SetRepeat(float delaySeconds, float intervalSeconds) {
        repeatDelay_ = delaySeconds;
        repeatInterval_ = intervalSeconds;
    }
    float RepeatDelay() const { return repeatDelay_; }
    float RepeatInterval() const { return repeatInterval_; }

    void OnPointerDown() override;
    void OnPointerClick() override;
    void Update() override;

private:
    float repeatDelay_ = 0;
    float repeatInterval_ = 0;
    // Time held down over the button since the press began, and whether it repeated yet.
    float heldSeconds_ = 0;
    float nextRepeatAt_ = 0;
    bool repeated_ = false;
};

}  // namespace sp
