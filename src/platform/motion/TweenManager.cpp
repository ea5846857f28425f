#include "platform/motion/TweenManager.h"

#include "platform/loop/Time.h"

#include <algorithm>

namespace sp {

TweenManager& TweenManager::Get() {
    static TweenManager manager;
    return manager;
}

void TweenManager::Add(Tween::Ptr tween) {
    if (tween) tweens_.push_back(std::move(tween));
}

void TweenManager::Advance(float deltaTime, float unscaledDeltaTime) {
    // By index over the tweens present now: callbacks may add tweens (stepped from the next frame)
    // or kill any tween (swept afterwards). Nothing leaves the list while it is stepped, so a plain
    // pointer keeps each tween alive enough, even when an added tween moves the list.
    stepping_ = true;
    const std::size_t count = tweens_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Tween* const tween = tweens_[i].get();
        if (!tween->nested_) tween->Step(deltaTime, unscaledDeltaTime);
    }
    stepping_ = false;
    Sweep();
}

void TweenManager::Update() { Advance(Time::DeltaTime(), Time::UnscaledDeltaTime()); }

void TweenManager::Clear() {
    for (const auto& tween : tweens_) tween->killed_ = true;
    if (!stepping_) tweens_.clear();
}

void TweenManager::Sweep() {
    if (stepping_) return;
    std::erase_if(tweens_, [](const Tween::Ptr& t) { return t->killed_ || t->nested_; });
}

void TweenManager::KillAll(bool complete) {
    const std::vector<Tween::Ptr> all = tweens_;
    for (const auto& tween : all)
        if (!tween->nested_) tween->Kill(complete);
    Sweep();
}

int TweenManager::KillTweensOf(const Node* node, bool complete) {
    if (!node) return 0;
    const std::vector<Tween::Ptr> all = tweens_;
    int killed = 0;
    for (const auto& tween : all) {
        if (tween->nested_ || tween->killed_) continue;
        if (tween->target_.Get() == node || tween->link_.Get() == node) {
            tween->Kill(complete);
            ++killed;
        }
    }
    Sweep();
    return killed;
}

std::size_t TweenManager::ActiveCount() const {
    return static_cast<std::size_t>(
        std::count_if(tweens_.begin(), tweens_.end(), [](const Tween::Ptr& t) { return !t->killed_ && !t->nested_; }));
}

}  // namespace sp
