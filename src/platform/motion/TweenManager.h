#pragma once

#include "platform/motion/Tween.h"

#include <cstddef>
#include <vector>

namespace sp {

class Node;

// Steps every running tween once per frame, after the components' updates and routines (the scene
// calls Update). A tween made during a step starts on the next one.
class TweenManager {
public:
    static TweenManager& Get();

    // Factories register what they make; nothing else needs to call this.
    void Add(Tween::Ptr tween);

    // Steps every tween: scaled ones by deltaTime, unscaled ones by unscaledDeltaTime.
    void Advance(float deltaTime, float unscaledDeltaTime);
    // Advance by this frame's times.
    void Update();

    // Drops every tween without a callback (the scene's reset).
    void Clear();

    // Ends every tween (tests start each run with none).
    void KillAll(bool complete = false);
    // Ends the tweens that work on, or are linked to, this node; returns how many.
    int KillTweensOf(const Node* node, bool complete = false);
    // Tweens not yet ended (those in sequences count with their sequence).
    std::size_t ActiveCount() const;

private:
    void Sweep();

    std::vector<Tween::Ptr> tweens_;
    bool stepping_ = false;
};

}  // namespace sp
