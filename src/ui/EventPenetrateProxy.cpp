/*
 * Decides whether a mask takes a press by mapping the canvas point into the target's local space
 * and testing it against the target's rectangle.
 */
#include "ui/EventPenetrateProxy.h"

#include "platform/scene/Node.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace sp {

bool EventPenetrateProxy::IsRaycastLocationValid(const Vec2& canvas) const {
    if (!target || target->IsDestroyed()) return true;
    UiMatrix inverse;
    // A transform that cannot be inverted, such as one scaled to zero, leaves no opening.
    if (!RectTransform::LocalToCanvas(target->GetNode()).Invert(inverse)) return true;
    return !RectTransform::LocalRect(target->GetNode()).Contains(inverse.Apply(canvas));
}

}  // namespace sp
