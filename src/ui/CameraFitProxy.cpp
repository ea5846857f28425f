/*
 * On Start, sorts the screen by its width over height, picks the fixed camera position for that
 * class and applies it with a shared rotation and field of view.
 */
#include "ui/CameraFitProxy.h"

#include "platform/device/Device.h"
#include "platform/look/Camera.h"
#include "platform/scene/Node.h"

namespace sp {

namespace {
constexpr float TABLET_ASPECT = 0.7f;
constexpr float PHONE_ASPECT = 0.5f;
constexpr Vec3 VIEW_ANGLES{32.031f, -25.466f, 0};
}  // namespace

DeviceType CameraFitProxy::GetDeviceType() {
    // The casts matter: in whole numbers a portrait screen would give 0. 1536x2048 gives 0.75,
    // Ipad; 1080x1920 gives 0.5625, Phone; 1080x2160 gives exactly 0.5, PhoneX.
    const float aspect = static_cast<float>(Device::ScreenWidth()) / static_cast<float>(Device::ScreenHeight());
    if (aspect > TABLET_ASPECT) return DeviceType::Ipad;
    if (aspect > PHONE_ASPECT) return DeviceType::Phone;
    return DeviceType::PhoneX;
}

Vec3 CameraFitProxy::CameraPosition(DeviceType type) {
    switch (type) {
        case DeviceType::Ipad: return {29.83f, 56.79f, -69.95f};
        case DeviceType::Phone: return {30.6f, 53.04f, -71.61f};
        case DeviceType::PhoneX: break;
    }
    return {37.95f, 66.97f, -87.04f};
}

void CameraFitProxy::Start() {
    cam = GetNode()->GetComponent<Camera>();
    pos = CameraPosition(GetDeviceType());
    rot = VIEW_ANGLES;
    fieldOfView = FIELD_OF_VIEW;
    // Without a camera the fields are still filled in, but the node is not moved.
    if (!cam) return;
    GetNode()->SetPosition(pos);
    GetNode()->SetEulerAngles(rot);
    cam->SetFieldOfView(fieldOfView);
}

}  // namespace sp
