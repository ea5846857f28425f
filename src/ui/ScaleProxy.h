#pragma once

#include "platform/scene/Component.h"

namespace sp {

// Pops its children in: each grows from nothing past full size and settles back.
class ScaleProxy : public Component {
public:
    static constexpr float OVERSHOOT = 1.3f;
    static constexpr float GROW_SECONDS = 0.4f;
    static constexpr float SETTLE_SECONDS = 0.1f;

    // Shows the node and starts every child's pop-in.
    void Show();
};

}  // namespace sp
