#pragma once

#include "platform/math/Vec2.h"
#include "platform/scene/Component.h"

namespace sp {

// Decides, beside a node's graphic, whether that graphic takes a press at a point: a mask with a
// hole lets presses inside the hole fall through to what lies below.
class RaycastFilter : public Component {
public:
    // `canvas` is the press in canvas coordinates; false lets the press pass this node's graphic.
    virtual bool IsRaycastLocationValid(const Vec2& canvas) const = 0;
};

}  // namespace sp
