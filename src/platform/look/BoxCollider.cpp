/*
 * Keeps a list of the living box colliders and tests a ray against a single one. Constructor and
 * destructor add and remove the object itself, so the list holds plain pointers and owns nothing.
 * Intersect takes the world box from the node's current transform on each call.
 */
#include "platform/look/BoxCollider.h"

#include "platform/scene/Node.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace sp {

namespace {
std::vector<BoxCollider*>& Colliders() {
    static std::vector<BoxCollider*> colliders;
    return colliders;
}
}  // namespace

BoxCollider::BoxCollider() { Colliders().push_back(this); }

BoxCollider::~BoxCollider() { std::erase(Colliders(), this); }

// This is the live list, not a copy: making or destroying a collider while looping over it breaks
// the loop.
const std::vector<BoxCollider*>& BoxCollider::All() { return Colliders(); }

OrientedBox BoxCollider::WorldBox() const {
    const Node* node = GetNode();
    const Vec3 scale = node->LossyScale();
    const Vec3 half = size_.Scaled(scale) * 0.5f;
    // A negative scale would give negative half extents, and the slab test needs -h <= h.
    return {node->TransformPoint(center_), node->Rotation(),
            {std::fabs(half.x), std::fabs(half.y), std::fabs(half.z)}};
}

std::optional<float> BoxCollider::Intersect(const Ray& ray) const {
    const OrientedBox box = WorldBox();
    // Slab test in the box's own axes.
    const Quat toBox = box.rotation.Inverse();
    // Rotation keeps lengths, so distances found in box axes also hold in the world.
    const Vec3 origin = toBox * (ray.origin - box.center);
    const Vec3 direction = toBox * ray.direction;
    const float o[] = {origin.x, origin.y, origin.z};
    const float d[] = {direction.x, direction.y, direction.z};
    const float h[] = {box.halfExtents.x, box.halfExtents.y, box.halfExtents.z};
    // Starting at 0 rejects a box behind the origin, whose leave is negative.
    float enter = 0;
    float leave = std::numeric_limits<float>::infinity();
    for (int axis = 0; axis < 3; ++axis) {
        if (std::fabs(d[axis]) < 1e-9f) {
            if (o[axis] < -h[axis] || o[axis] > h[axis]) return std::nullopt;
            continue;
        }
        // With o = -5, d = 1 and h = 0.5 the slab spans 4.5 to 5.5.
        float t0 = (-h[axis] - o[axis]) / d[axis];
        float t1 = (h[axis] - o[axis]) / d[axis];
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) return std::nullopt;
    }
    return enter;
}

}  // namespace sp
