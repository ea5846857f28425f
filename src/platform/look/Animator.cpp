/*
 * Holds the last trigger and a clip time that Update moves on by the frame's delta, until a new
 * trigger or Rebind resets it to zero.
 */
#include "platform/look/Animator.h"

#include "platform/loop/Time.h"

#include <utility>

namespace sp {

void Animator::SetTrigger(std::string_view trigger) {
    current_.assign(trigger);
    // Firing the same trigger again also counts, which the name alone would not show.
    ++count_;
    stateTime_ = 0;
}

void Animator::Rebind() {
    current_.clear();
    count_ = 0;
    stateTime_ = 0;
}

void Animator::SetController(std::string controller) {
    controller_ = std::move(controller);
    Rebind();
}

void Animator::Update() { Advance(Time::DeltaTime()); }

std::unique_ptr<Component> Animator::Clone() const {
    auto copy = std::make_unique<Animator>();
    copy->controller_ = controller_;
    copy->speed_ = speed_;
    return copy;
}

}  // namespace sp
