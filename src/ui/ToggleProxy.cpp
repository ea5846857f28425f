#include "ui/ToggleProxy.h"

#include "platform/loop/Time.h"
#include "platform/scene/Node.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Toggle.h"

#include <algorithm>

namespace sp {

namespace {
// The tween library's default curve, an ease-out.
float EaseOut(float t) { return 1 - (1 - t) * (1 - t); }
}  // namespace

void ToggleProxy::Start() {
    Node* finger = GetNode()->Find("Finger");
    rtFinger = finger ? finger->GetComponent<RectTransform>() : nullptr;
    imgBg = GetNode()->GetComponent<Image>();
    toggle = GetNode()->GetComponent<Toggle>();
    if (!toggle) return;
    listener = toggle->onValueChanged.AddListener([this](bool on) { OnValueChanged(on); });
    Snap(toggle->IsOn());
}

void ToggleProxy::OnDestroy() {
    if (toggle && listener) toggle->onValueChanged.RemoveListener(listener);
    listener = 0;
}

void ToggleProxy::Snap(bool on) {
    sliding = false;
    if (rtFinger) rtFinger->SetAnchoredPosition(on ? rightPos : leftPos);
    if (imgBg) imgBg->SetColor(on ? onColor : offColor);
}

void ToggleProxy::OnValueChanged(bool on) {
    fromPos = rtFinger ? rtFinger->AnchoredPosition() : Vec2{};
    fromColor = imgBg ? imgBg->GetColor() : Color{};
    toPos = on ? rightPos : leftPos;
    toColor = on ? onColor : offColor;
    elapsed = 0;
    sliding = true;
}

void ToggleProxy::Update() {
    if (!sliding) return;
    elapsed += Time::DeltaTime();
    const float t = duration > 0 ? std::min(elapsed / duration, 1.0f) : 1.0f;
    const float e = EaseOut(t);
    if (rtFinger) rtFinger->SetAnchoredPosition(fromPos + (toPos - fromPos) * e);
    if (imgBg)
        imgBg->SetColor({fromColor.r + (toColor.r - fromColor.r) * e, fromColor.g + (toColor.g - fromColor.g) * e,
                         fromColor.b + (toColor.b - fromColor.b) * e, fromColor.a + (toColor.a - fromColor.a) * e});
    if (t >= 1) sliding = false;
}

}  // namespace sp
