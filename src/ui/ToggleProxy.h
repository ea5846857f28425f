#pragma once

#include "platform/math/Color.h"
#include "platform/math/Vec2.h"
#include "platform/motion/Tween.h"
#include "platform/scene/Component.h"
#include "platform/ui/UiEvent.h"

namespace sp {

class Image;
class RectTransform;
class Toggle;

// The sliding knob of an on/off switch: the child "Finger" slides right and the background turns
// green when the toggle on the same node goes on, and back when it goes off.
class ToggleProxy : public Component {
public:
    RectTransform* rtFinger = nullptr;
    Image* imgBg = nullptr;
    Toggle* toggle = nullptr;
    Vec2 leftPos{-32.8f, 0};
    Vec2 rightPos{32.8f, 0};
    float duration = 0.8f;
    Color onColor{0, 1, 0, 1};
    Color offColor{1.0f, 79.0f / 255.0f, 79.0f / 255.0f, 1.0f};

    // The parts are looked up on the first frame, once the whole template is attached.
    void Start() override;
    void OnDestroy() override;

    void OnValueChanged(bool on);
    // Places knob and colour for the value without sliding.
    void Snap(bool on);

private:
    void StopSliding();

    UiEvent<bool>::Subscription listener;
    Tween::Ptr knobTween;
    Tween::Ptr colorTween;
};

}  // namespace sp
