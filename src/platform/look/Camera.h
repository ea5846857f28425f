#pragma once

#include "platform/look/Ray.h"
#include "platform/math/Vec3.h"
#include "platform/scene/Component.h"

namespace sp {

// A camera placed by its node: it looks along the node's forward (+z) with the node's up (+y), in
// the engine's left-handed, y-up world. Screen points are in pixels from the bottom-left corner of
// the camera's pixel area; their z is the depth in world units along the view direction.
class Camera : public Component {
public:
    Camera();
    ~Camera() override;

    // The camera marked main, else the first camera created; active and enabled ones only.
    static Camera* Main();
    bool IsMain() const { return main_; }
    void SetMain(bool main) { main_ = main; }

    // Vertical field of view in degrees (perspective).
    float FieldOfView() const { return fieldOfView_; }
    void SetFieldOfView(float degrees) { fieldOfView_ = degrees; }
    float NearClipPlane() const { return near_; }
    float FarClipPlane() const { return far_; }
    void SetClipPlanes(float nearPlane, float farPlane) {
        near_ = nearPlane;
        far_ = farPlane;
    }
    bool Orthographic() const { return orthographic_; }
    void SetOrthographic(bool orthographic) { orthographic_ = orthographic; }
    // Half the view height in world units (orthographic).
    float OrthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float size) { orthographicSize_ = size; }

    int PixelWidth() const { return pixelWidth_; }
    int PixelHeight() const { return pixelHeight_; }
    void SetPixelSize(int width, int height);
    // Width over height: the pixel area's, unless set.
    float Aspect() const;
    void SetAspect(float aspect) { aspect_ = aspect; }
    void ResetAspect() { aspect_ = 0; }

    Vec3 WorldToScreenPoint(const Vec3& world) const;
    // The world point at a screen point and a depth (z).
    Vec3 ScreenToWorldPoint(const Vec3& screen) const;
    // The ray from the near plane through a screen point (its z is not used).
    Ray ScreenPointToRay(const Vec3& screen) const;

private:
    // Half extents of the view at depth 1 (perspective) or of the view itself (orthographic).
    float HalfHeight() const;

    bool main_ = false;
    float fieldOfView_ = 60;
    float near_ = 0.3f;
    float far_ = 1000;
    bool orthographic_ = false;
    float orthographicSize_ = 5;
    int pixelWidth_ = 1080;
    int pixelHeight_ = 1920;
    float aspect_ = 0;
};

}  // namespace sp
