#pragma once

#include "platform/ui/RaycastFilter.h"

namespace sp {

class Image;

// On the tutorial's mask: presses inside the target's rectangle pass the mask and reach the
// target below; every other press is the mask's.
class EventPenetrateProxy : public RaycastFilter {
public:
    void SetTarget(Image* image) { target = image; }

    bool IsRaycastLocationValid(const Vec2& canvas) const override;

private:
    Image* target = nullptr;
};

}  // namespace sp
