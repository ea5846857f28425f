/*
 * Animates a switch's knob and background whenever the toggle on the same node changes value.
 * Start finds the parts, subscribes to the toggle and snaps to its present value; later changes go
 * through OnValueChanged, which starts one tween for the knob and one for the colour with the same
 * duration. StopSliding runs before each new slide or snap, so two slides never pull on the same
 * part.
 */
#include "ui/ToggleProxy.h"

#include "platform/scene/Node.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Toggle.h"

namespace sp {

void ToggleProxy::Start() {
    Node* finger = GetNode()->Find("Finger");
    rtFinger = finger ? finger->GetComponent<RectTransform>() : nullptr;
    imgBg = GetNode()->GetComponent<Image>();
    toggle = GetNode()->GetComponent<Toggle>();
    if (!toggle) return;
    listener = toggle->onValueChanged.Subscribe([this](bool on) { OnValueChanged(on); });
    Snap(toggle->IsOn());
}

// The tween callbacks hold raw pointers to the knob and the background, so they are killed before
// those can go.
void ToggleProxy::OnDestroy() {
    StopSliding();
    listener.Reset();
}

void ToggleProxy::StopSliding() {
    if (knobTween) knobTween->Kill();
    if (colorTween) colorTween->Kill();
    knobTween.reset();
    colorTween.reset();
}

void ToggleProxy::Snap(bool on) {
    StopSliding();
    if (rtFinger) rtFinger->SetAnchoredPosition(on ? rightPos : leftPos);
    if (imgBg) imgBg->SetColor(on ? onColor : offColor);
}

void ToggleProxy::OnValueChanged(bool on) {
    StopSliding();
    if (rtFinger) {
        RectTransform* knob = rtFinger;
        const Vec2 to = on ? rightPos : leftPos;
        knobTween = Tween::To(
            [knob] {
                const Vec2 p = knob->AnchoredPosition();
                return Vec3{p.x, p.y, 0};
            },
            [knob](const Vec3& p) { knob->SetAnchoredPosition({p.x, p.y}); }, {to.x, to.y, 0}, duration);
        knobTween->SetLink(rtFinger->GetNode());
    }
    if (imgBg) {
        Image* bg = imgBg;
        // The fade starts from the colour now shown, not from the opposite end, so a toggle
        // flipped back mid-slide does not jump. From offColor to onColor, t = 0.5 gives red 1 + (0
        // - 1) * 0.5 = 0.5.
        const Color from = bg->GetColor(), to = on ? onColor : offColor;
        colorTween = Tween::Value(0.0f, 1.0f, duration, [bg, from, to](float t) {
            bg->SetColor({from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
                          from.a + (to.a - from.a) * t});
        });
        colorTween->SetLink(GetNode());
    }
}

}  // namespace sp
