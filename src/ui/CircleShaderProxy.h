#pragma once

#include "platform/math/Vec2.h"
#include "platform/scene/Component.h"
#include "platform/ui/UiEvent.h"
#include "ui/GuidePara.h"

#include <array>
#include <deque>
#include <memory>

namespace sp {

class Button;
class EventPenetrateProxy;
class GuideInfo;
class Image;
class Material;
class Node;
class RectTransform;

// The spotlight of a tutorial step, on the mask node: darkens the screen but for a circle around
// the target control, which shrinks from the whole screen onto the target; the pointing hint sits
// at its centre. A press on the target (or a third press on the mask) completes the step.
class CircleShaderProxy : public Component {
public:
    static constexpr const char* CENTER = "_Center";
    static constexpr const char* SLIDER = "_Slider";

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void AddGuide(const GuidePara& para);
    void TryToShowGuide();
    void RemoveGuide() { SetActive(false); }
    void SetActive(bool active);

    void OnBtnMaskClick();
    void OnClickTargetBtn();

    bool IsShow() const { return isShow; }
    const std::shared_ptr<Material>& GetMaterial() const { return _material; }

private:
    void ShowGuide(const GuidePara& para);
    void StopListeningTarget();

    std::array<Vec2, 4> _corners{};
    float _currentRadius = 0;
    std::shared_ptr<Material> _material;
    float _radius = 0;
    float _shrinkTime = 0.2f;
    float _shrinkVelocity = 0;
    Image* Target = nullptr;
    Button* targetBtn = nullptr;
    Button* btnMask = nullptr;
    Node* goClickTip = nullptr;
    RectTransform* rtClickTip = nullptr;
    EventPenetrateProxy* eventPenetrateProxy = nullptr;
    int clickCount = 0;
    std::deque<GuidePara> guideList;
    GuidePara currentGuide;
    bool isShow = false;
    float timer = 0;
    float checkInterval = 0.2f;
    GuideInfo* info = nullptr;

    UiEvent<>::Subscription maskListener;
    UiEvent<>::Subscription targetListener;
};

}  // namespace sp
