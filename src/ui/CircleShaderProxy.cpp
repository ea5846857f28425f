/*
 * Shows queued tutorial steps one at a time as a circle closing in on a target control. AddGuide
 * queues a step, and ShowGuide measures the target in canvas coordinates and hands centre and
 * radius to the mask's material, after which Update shrinks the circle. The step on show stays at
 * the front of guideList until SetActive(false) removes it and starts the next. A press on the
 * target and a third press on the mask both end in OnClickTargetBtn, which closes the step and
 * sends CompleteGuide.
 */
#include "ui/CircleShaderProxy.h"

#include "core/Send.h"
#include "economy/GuideInfo.h"
#include "economy/GuideMgr.h"
#include "platform/loop/Time.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Material.h"
#include "platform/ui/RectTransform.h"
#include "ui/EventPenetrateProxy.h"
#include "ui/GuideWindow.h"

#include <algorithm>
#include <cmath>

namespace sp {

namespace {

// Critically damped approach of `current` to `target`, never overshooting it.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    // Keeps the division below away from zero.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // True when the step has reached or passed the target from either side; the value then lands
    // on the target and the velocity becomes 0.
    if ((target - current > 0.0f) == (output > target)) {
        output = target;
        velocity = deltaTime > 0 ? (output - target) / deltaTime : 0.0f;
    }
    return output;
}

// The tolerance grows with the values, from a floor of 0.00001: near 1000 it is 0.001.
bool Approximately(float a, float b) { return std::abs(a - b) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)), 1e-5f); }

float Distance(const Vec2& a, const Vec2& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The control a press on the target reaches: its own button or the nearest one above it.
Button* ButtonOf(Image* image) {
    for (Node* n = image ? image->GetNode() : nullptr; n; n = n->Parent())
        if (auto* button = n->GetComponent<Button>()) return button;
    return nullptr;
}

}  // namespace

void CircleShaderProxy::Awake() {
    Node* node = GetNode();
    eventPenetrateProxy = node->GetComponent<EventPenetrateProxy>();
    goClickTip = node->Find("ClickTip");
    btnMask = node->GetComponent<Button>();
    if (btnMask) maskListener = btnMask->onClick.Subscribe([this] { OnBtnMaskClick(); });
    if (auto* mask = node->GetComponent<Image>()) {
        _material = mask->GetMaterial();
        if (!_material) {
            _material = std::make_shared<Material>("Guide");
            mask->SetMaterial(_material);
        }
    }
}

void CircleShaderProxy::OnDestroy() {
    // The target usually sits in another window, which may be gone already.
    StopListeningTarget();
    maskListener.Reset();
}

void CircleShaderProxy::AddGuide(const GuidePara& para) {
    guideList.push_back(para);
    TryToShowGuide();
}

void CircleShaderProxy::TryToShowGuide() {
    if (!isShow && !guideList.empty()) ShowGuide(guideList.front());
}

// Hiding also moves the queue on: the front step is dropped and the next one shown, so isShow can
// be true again when SetActive(false) returns.
void CircleShaderProxy::SetActive(bool active) {
    clickCount = 0;
    GetNode()->SetActive(active);
    isShow = active;
    if (active) return;
    StopListeningTarget();
    if (eventPenetrateProxy) eventPenetrateProxy->SetTarget(nullptr);
    if (!guideList.empty()) guideList.pop_front();
    TryToShowGuide();
}

void CircleShaderProxy::StopListeningTarget() {
    targetListener.Reset();
    targetBtn = nullptr;
}

void CircleShaderProxy::ShowGuide(const GuidePara& para) {
    SetActive(true);
    // Copied, because para can refer to the front of guideList, which SetActive(false) pops.
    currentGuide = para;
    info = GuideMgr::Instance().GetGuideInfo(para.GuideId);
    Target = para.TargetImage;
    if (eventPenetrateProxy) eventPenetrateProxy->SetTarget(Target);
    // Without a target or material there is no circle and no target listener, so the step ends
    // through the mask presses.
    if (!Target || !_material) return;

    Node* target = Target->GetNode();
    const UiRect rect = RectTransform::LocalRect(target);
    const UiMatrix toCanvas = RectTransform::LocalToCanvas(target);
    _corners = {toCanvas.Apply({rect.x, rect.y}), toCanvas.Apply({rect.x, rect.y + rect.height}),
                toCanvas.Apply({rect.x + rect.width, rect.y + rect.height}), toCanvas.Apply({rect.x + rect.width, rect.y})};
    const Vec2& bottomLeft = _corners[0];
    const Vec2& topLeft = _corners[1];
    const Vec2& topRight = _corners[2];
    const Vec2& bottomRight = _corners[3];
    // Half the diagonal, so the circle encloses the whole rectangle: a 300 by 400 target gives
    // 250.
    _radius = Distance(bottomLeft, topRight) * 0.5f;

    const Vec2 centre{bottomLeft.x + (bottomRight.x - bottomLeft.x) * 0.5f, bottomLeft.y + (topLeft.y - bottomLeft.y) * 0.5f};
    // The hint's own components are attached after this one's Awake.
    if (!rtClickTip && goClickTip) rtClickTip = goClickTip->GetComponent<RectTransform>();
    if (rtClickTip) {
        // The hint's anchors sit at the mask's lower-left corner, so its anchored position is the
        // point's offset from that corner in the mask's own space.
        UiMatrix fromCanvas;
        // Inverting fails when the mask's transform has no inverse, for example at scale 0; the
        // hint then stays where it was.
        if (RectTransform::LocalToCanvas(GetNode()).Invert(fromCanvas)) {
            const UiRect mask = RectTransform::LocalRect(GetNode());
            const Vec2 local = fromCanvas.Apply(centre);
            rtClickTip->anchorMin = rtClickTip->anchorMax = {0, 0};
            rtClickTip->SetAnchoredPosition({local.x - mask.x, local.y - mask.y});
        }
    }
    _material->SetVector(CENTER, {centre.x, centre.y, 0, 0});

    const Vec2 size = Canvas::Size();
    // Starts at the farthest canvas corner so the circle covers the whole screen: on 1080x1920
    // with the centre at (100, 100), that is (1080, 1920), about 2067 away. A larger radius left
    // from an earlier step is kept.
    for (const Vec2& corner : {Vec2{0, 0}, Vec2{0, size.y}, Vec2{size.x, size.y}, Vec2{size.x, 0}})
        _currentRadius = std::max(_currentRadius, Distance(centre, corner));
    // Speed left from the previous step would otherwise carry into this one.
    _shrinkVelocity = 0;
    _material->SetFloat(SLIDER, _currentRadius);

    targetBtn = ButtonOf(Target);
    if (targetBtn) targetListener = targetBtn->onClick.Subscribe([this] { OnClickTargetBtn(); });
}

void CircleShaderProxy::Update() {
    if (_material && isShow) {
        const float next = SmoothDamp(_currentRadius, _radius, _shrinkVelocity, _shrinkTime, Time::DeltaTime());
        // Once a step is too small to matter, the radius and the material are left alone.
        if (!Approximately(next, _currentRadius)) {
            _currentRadius = next;
            _material->SetFloat(SLIDER, _currentRadius);
        }
    }
    timer += Time::DeltaTime();
    if (timer > checkInterval) {
        timer = 0;
        // Repeated at intervals, so windows opened while the step is showing are dealt with too.
        if (isShow && info && info->NeedCloseOther())
            if (GuideWindow* window = GuideWindow::Instance()) window->CloseAllWindow();
    }
}

void CircleShaderProxy::OnBtnMaskClick() {
    ++clickCount;
    // Presses one and two are just counted; the third completes the step, so a player who cannot
    // hit the target is not stuck.
    if (clickCount <= 2) return;
    clickCount = 0;
    OnClickTargetBtn();
    TryToShowGuide();
}

void CircleShaderProxy::OnClickTargetBtn() {
    StopListeningTarget();
    // Read before SetActive(false), which may show the next step and overwrite currentGuide: with
    // steps 5 and 6 queued, finishing 5 would otherwise report 6.
    const int id = currentGuide.GuideId;
    SetActive(false);
    Send::SendMsg(SendType::CompleteGuide, {id});
}

}  // namespace sp
