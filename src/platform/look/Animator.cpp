#include "platform/look/Animator.h"

#include "platform/loop/Time.h"

namespace sp {

void Animator::SetTrigger(std::string_view trigger) {
    current_.assign(trigger);
    ++count_;
    stateTime_ = 0;
}

void Animator::Rebind() {
    current_.clear();
    count_ = 0;
    stateTime_ = 0;
}

void Animator::Update() { Advance(Time::DeltaTime()); }

}  // namespace sp
