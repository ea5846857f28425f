#pragma once

#include "platform/scene/Component.h"

namespace sp {

// Lines its children up one behind the other from the first one.
class PositionProxy : public Component {
public:
    float Internal = 1;

    // Child i goes to the first child's world position plus (0, 0, Internal x i).
    void SetAllToLine();
};

}  // namespace sp
