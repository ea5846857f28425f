#pragma once

#include "platform/scene/Component.h"

#include <cstdint>

namespace sp {

// Spins its node clockwise (seen from the front) at a steady speed.
class RotateSelfProxy : public Component {
public:
    // Degrees per second.
    std::int32_t Speed = 60;

    void Update() override;
};

}  // namespace sp
