#pragma once

#include "platform/look/Ray.h"
#include "platform/math/Vec3.h"

#include <limits>
#include <optional>
#include <string>

namespace sp {

class BoxCollider;
class Camera;
class Node;

struct RaycastHit {
    Node* node = nullptr;
    BoxCollider* collider = nullptr;
    Vec3 point;
    float distance = 0;
};

// Ray casts against the box colliders of active nodes; the nearest hit wins.
class Raycast {
public:
    static std::optional<RaycastHit> Cast(const Ray& ray,
                                          float maxDistance = std::numeric_limits<float>::infinity());
    // Through a screen point (pixels from the bottom-left) of a camera, from its near plane to its
    // far plane.
    static std::optional<RaycastHit> FromScreen(const Camera& camera, const Vec3& screenPoint);
    // The name of the node hit through a screen point; "" when nothing is hit.
    static std::string HitName(const Camera& camera, const Vec3& screenPoint);
};

}  // namespace sp
