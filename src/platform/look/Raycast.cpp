/*
 * Finds the closest box collider along a ray by asking each active one for its entry distance. The
 * screen variants build the ray from a camera and end up in Cast.
 */
#include "platform/look/Raycast.h"

#include "platform/look/BoxCollider.h"
#include "platform/look/Camera.h"
#include "platform/scene/Node.h"

namespace sp {

std::optional<RaycastHit> Raycast::Cast(const Ray& ray, float maxDistance) {
    std::optional<RaycastHit> nearest;
    for (BoxCollider* collider : BoxCollider::All()) {
        if (!collider->IsActiveAndEnabled()) continue;
        const auto distance = collider->Intersect(ray);
        if (!distance || *distance > maxDistance) continue;
        // On equal distances the collider made first stays the hit.
        if (nearest && nearest->distance <= *distance) continue;
        nearest = RaycastHit{collider->GetNode(), collider, ray.GetPoint(*distance), *distance};
    }
    return nearest;
}

std::optional<RaycastHit> Raycast::FromScreen(const Camera& camera, const Vec3& screenPoint) {
    const Ray ray = camera.ScreenPointToRay(screenPoint);
    // The ray starts on the near plane; the far plane is measured from the camera along its view.
    const Vec3 forward = camera.GetNode()->Rotation() * Vec3::Forward();
    // A slanted ray needs more length to reach the same depth. With planes at 0.3 and 1000 and a
    // ray 60 degrees off the view, the cosine is 0.5 and the reach 999.7 / 0.5 = 1999.4.
    const float alongView = Vec3::Dot(ray.direction, forward);
    const float reach = alongView > 1e-6f ? (camera.FarClipPlane() - camera.NearClipPlane()) / alongView
                                          : std::numeric_limits<float>::infinity();
    return Cast(ray, reach);
}

std::string Raycast::HitName(const Camera& camera, const Vec3& screenPoint) {
    const auto hit = FromScreen(camera, screenPoint);
    return hit ? hit->node->Name() : std::string();
}

}  // namespace sp
