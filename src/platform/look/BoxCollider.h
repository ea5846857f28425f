#pragma once

#include "platform/look/Ray.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"
#include "platform/scene/Component.h"

#include <optional>
#include <vector>

namespace sp {

// A box in world space, turned with its node.
struct OrientedBox {
    Vec3 center;
    Quat rotation;
    Vec3 halfExtents;
};

// A box around its node for ray casts: a centre and size in the node's local space, carried into
// the world by the node's position, rotation and scale.
class BoxCollider : public Component {
public:
    BoxCollider();
    ~BoxCollider() override;

    const Vec3& Center() const { return center_; }
    void SetCenter(const Vec3& center) { center_ = center; }
    const Vec3& Size() const { return size_; }
    void SetSize(const Vec3& size) { size_ = size; }

    OrientedBox WorldBox() const;
    // Distance along the ray to where it enters the box (0 when it starts inside); nothing on a miss.
    std::optional<float> Intersect(const Ray& ray) const;

    // Every collider alive, in the order they were made (for ray casts).
    static const std::vector<BoxCollider*>& All();

private:
    Vec3 center_;
    Vec3 size_ = Vec3::One();
};

}  // namespace sp
