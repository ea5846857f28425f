#pragma once

#include "platform/math/Vec3.h"

namespace sp {

// A half line from an origin along a unit direction.
struct Ray {
    Vec3 origin;
    Vec3 direction = Vec3::Forward();

    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace sp
