#pragma once

#include "platform/math/Vec3.h"
#include "platform/scene/Component.h"
#include "ui/DeviceType.h"

namespace sp {

class Camera;

// Places the park camera for the shape of the screen, so the whole park fits on tablets, phones
// and tall phones alike.
class CameraFitProxy : public Component {
public:
    static constexpr float FIELD_OF_VIEW = 47;

    Vec3 pos;
    Vec3 rot;
    float fieldOfView = FIELD_OF_VIEW;
    Camera* cam = nullptr;

    // Width over height: above 0.7 a tablet, above 0.5 a phone, else a tall phone.
    static DeviceType GetDeviceType();
    static Vec3 CameraPosition(DeviceType type);

    void Start() override;
};

}  // namespace sp
