#include "platform/ui/Button.h"

#include "platform/loop/Time.h"

namespace sp {

void Button::OnPointerDown() {
    Selectable::OnPointerDown();
    heldSeconds_ = 0;
    nextRepeatAt_ = repeatDelay_;
    repeated_ = false;
}

void Button::OnPointerClick() {
    if (repeated_) return;
    if (IsInteractable()) onClick.Invoke();
}

void Button::Update() {
    // Only time held over the button counts; sliding off pauses the repeat.
    if (repeatDelay_ <= 0 || !IsPressed()) return;
    heldSeconds_ += Time::UnscaledDeltaTime();
    while (heldSeconds_ >= nextRepeatAt_ && IsPressed()) {
        nextRepeatAt_ += repeatInterval_ > 0 ? repeatInterval_ : repeatDelay_;
        if (!IsInteractable()) return;
        repeated_ = true;
        onClick.Invoke();
    }
}

}  // namespace sp
