#pragma once

#include "platform/scene/Component.h"

namespace sp {

class Animator;

// Plays one of two idle animations now and then (every 10 to 15 seconds; the first after 3).
class RandomAnimProxy : public Component {
public:
    static constexpr float MIN_WAIT = 10;
    static constexpr float MAX_WAIT = 15;

    Animator* ani = nullptr;
    float timer = 0;
    float randomTime = 3;

    void Awake() override;
    void Update() override;
};

}  // namespace sp
