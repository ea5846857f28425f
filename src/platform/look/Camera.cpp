/*
 * Converts between world points, screen pixels and rays for a camera placed by its node, and picks
 * the main camera from a list that constructors and destructors maintain. Both conversions share
 * HalfHeight and Aspect, so they stay inverses of each other as long as both use the same view
 * extents. ScreenPointToRay is built on ScreenToWorldPoint.
 */
#include "platform/look/Camera.h"

#include "platform/scene/Node.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace sp {

namespace {
std::vector<Camera*>& Cameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}
}  // namespace

Camera::Camera() { Cameras().push_back(this); }

Camera::~Camera() { std::erase(Cameras(), this); }

Camera* Camera::Main() {
    Camera* first = nullptr;
    for (Camera* camera : Cameras()) {
        if (!camera->IsActiveAndEnabled()) continue;
        // A flagged camera wins at once, even over an unflagged one made earlier; with several
        // flagged, the earliest made wins.
        if (camera->main_) return camera;
        if (!first) first = camera;
    }
    return first;
}

void Camera::SetPixelSize(int width, int height) {
    // At least one pixel, because Aspect and ScreenToWorldPoint divide by these.
    pixelWidth_ = std::max(1, width);
    pixelHeight_ = std::max(1, height);
}

float Camera::Aspect() const {
    return aspect_ > 0 ? aspect_ : static_cast<float>(pixelWidth_) / static_cast<float>(pixelHeight_);
}

float Camera::HalfHeight() const {
    if (orthographic_) return orthographicSize_;
    // Dividing by 360 halves the angle and turns degrees into radians at once: 60 degrees gives
    // tan(30°), about 0.577.
    return std::tan(fieldOfView_ * std::numbers::pi_v<float> / 360.0f);
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    const Node* node = GetNode();
    const Vec3 view = node->Rotation().Inverse() * (world - node->Position());
    const float halfHeight = HalfHeight();
    const float halfWidth = halfHeight * Aspect();
    // Perspective divides by the depth; a point level with the camera has no screen place.
    const float scale = orthographic_ ? 1.0f : (std::fabs(view.z) > 1e-6f ? 1.0f / view.z : 0.0f);
    // Behind the camera the depth is negative, so x and y come out mirrored; the returned z tells
    // callers which side the point is on.
    const float ndcX = view.x * scale / halfWidth;
    const float ndcY = view.y * scale / halfHeight;
    return {(ndcX + 1) * 0.5f * static_cast<float>(pixelWidth_), (ndcY + 1) * 0.5f * static_cast<float>(pixelHeight_),
            view.z};
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
    const Node* node = GetNode();
    const float ndcX = screen.x / static_cast<float>(pixelWidth_) * 2 - 1;
    const float ndcY = screen.y / static_cast<float>(pixelHeight_) * 2 - 1;
    const float halfHeight = HalfHeight();
    const float halfWidth = halfHeight * Aspect();
    // In perspective the view widens with depth: at 60 degrees and depth 10 the top edge is about
    // 5.77 units up.
    const float spread = orthographic_ ? 1.0f : screen.z;
    const Vec3 view{ndcX * halfWidth * spread, ndcY * halfHeight * spread, screen.z};
    return node->Position() + node->Rotation() * view;
}

Ray Camera::ScreenPointToRay(const Vec3& screen) const {
    const Node* node = GetNode();
    const Vec3 onNear = ScreenToWorldPoint({screen.x, screen.y, near_});
    if (orthographic_) return {onNear, node->Rotation() * Vec3::Forward()};
    // One unit deeper than the first point, so the difference has length even with a near plane of
    // 0.
    const Vec3 farther = ScreenToWorldPoint({screen.x, screen.y, near_ + 1});
    return {onNear, (farther - onNear).Normalized()};
}

}  // namespace sp
