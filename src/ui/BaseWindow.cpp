#include "ui/BaseWindow.h"

#include "core/LocalAssetMgr.h"
#include "core/TypeName.h"
#include "platform/log/Log.h"
#include "platform/loop/Time.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "ui/WindowInfo.h"
#include "ui/WindowMgr.h"

#include <algorithm>

namespace sp {

namespace {
// The closing animations and the fade of a scale-and-fade opening use the tween library's
// default curve, an ease-out.
float EaseOut(float t) { return 1 - (1 - t) * (1 - t); }

Vec3 Lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; }
}  // namespace

std::string BaseWindow::WindowName() const { return ShortTypeName(typeid(*this)); }

WindowInfo* BaseWindow::windowInfo() {
    if (!m_windowInfo) {
        m_windowInfo = GetNode()->GetComponent<WindowInfo>();
        if (!m_windowInfo) m_windowInfo = GetNode()->AddComponent<WindowInfo>();
    }
    return m_windowInfo;
}

void BaseWindow::Create() {
    AddClose();
    InitCtrl();
    canvasGroup = GetNode()->GetComponent<CanvasGroup>();
    if (!canvasGroup) canvasGroup = GetNode()->AddComponent<CanvasGroup>();
}

void BaseWindow::AddClose() {
    if (!windowInfo()->closeOnEmpty || emptyClose) return;
    auto part = LocalAssetMgr::Instance().Load_UITemplate("WindowClose");
    if (!part) return;
    emptyClose = GetNode()->AdoptChild(part->Instantiate());
    emptyClose->SetName("EmptyClose");
    emptyClose->SetAsFirstSibling();
    auto* button = emptyClose->GetComponent<Button>();
    if (!button) button = emptyClose->AddComponent<Button>();
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([this] { CloseWindow(); });
}

void BaseWindow::AddMask() {
    if (!windowInfo()->mask) return;
    Node* parent = GetNode()->Parent();
    if (!mask) {
        auto part = LocalAssetMgr::Instance().Load_UITemplate("WindowMask");
        if (!part || !parent) return;
        mask = parent->AdoptChild(part->Instantiate());
        mask->SetName("Mask");
    }
    // Directly behind the window, whichever side of it the mask was on.
    mask->SetSiblingIndex(static_cast<std::size_t>(GetNode()->SiblingIndex()));
    GetNode()->SetSiblingIndex(static_cast<std::size_t>(mask->SiblingIndex() + 1));
    mask->SetActive(true);
}

void BaseWindow::OnClose() {
    if (mask) mask->SetActive(false);
    GetNode()->SetActive(false);
}

void BaseWindow::CloseWindow() { WindowMgr::Instance().CloseWindow(WindowName()); }

void BaseWindow::DoOpen() {
    hasOpen = true;
    ResetWindow();
    OnPreOpen();
    InitMsg();
    GetNode()->SetActive(true);
    PlayOpenAnim();
    AddMask();
}

void BaseWindow::DoClose(bool anim) {
    hasOpen = false;
    ClearMsg();
    OnPreClose();
    if (anim) {
        PlayCloseAnim();
    } else {
        StopAnimations();
        OnClose();
    }
}

void BaseWindow::ResetWindow() {
    SetLocalPos(windowInfo()->openPos);
    SetScale(1);
    SetAlpha(1);
}

void BaseWindow::PlayOpenAnim() {
    StopAnimations();
    WindowInfo& info = *windowInfo();
    auto finished = [this] {
        InitBtn();
        OnOpen();
    };
    switch (info.animType) {
        case OpenAnimType::None:
            OnOpen();
            InitBtn();
            break;
        case OpenAnimType::Position: {
            const Vec3 from = info.defaultPos, to = info.openPos;
            SetLocalPos(from);
            Animate(info.animTime, true, [this, from, to](float t) { SetLocalPos(Lerp(from, to, t)); }, finished);
            break;
        }
        case OpenAnimType::Scale:
            SetScale(0);
            Animate(info.animTime, true, [this](float t) { SetScale(t); }, finished);
            break;
        case OpenAnimType::Alpha:
            SetAlpha(0);
            Animate(info.animTime, true, [this](float t) { SetAlpha(t); }, finished);
            break;
        case OpenAnimType::ScaleAndAlpha:
            SetScale(0);
            SetAlpha(0);
            Animate(info.animTime, true, [this](float t) { SetScale(t); }, finished);
            Animate(info.animTime, false, [this](float t) { SetAlpha(t); });
            break;
        case OpenAnimType::Custom:
            OnOpen();
            Log::Error("未实现");
            break;
    }
}

void BaseWindow::PlayCloseAnim() {
    StopAnimations();
    WindowInfo& info = *windowInfo();
    auto finished = [this] { OnClose(); };
    switch (info.closeAnimType) {
        case OpenAnimType::None:
            OnClose();
            break;
        case OpenAnimType::Position: {
            const Vec3 from = info.openPos, to = info.defaultPos;
            SetLocalPos(from);
            Animate(info.animTime, false, [this, from, to](float t) { SetLocalPos(Lerp(from, to, t)); }, finished);
            break;
        }
        case OpenAnimType::Scale: {
            const float from = GetNode()->LocalScale().x;
            Animate(info.animTime, false, [this, from](float t) { SetScale(from * (1 - t)); }, finished);
            break;
        }
        case OpenAnimType::Alpha: {
            const float from = Alpha();
            Animate(info.animTime, false, [this, from](float t) { SetAlpha(from * (1 - t)); }, finished);
            break;
        }
        case OpenAnimType::ScaleAndAlpha: {
            const float fromScale = GetNode()->LocalScale().x, fromAlpha = Alpha();
            Animate(info.animTime, false, [this, fromScale](float t) { SetScale(fromScale * (1 - t)); }, finished);
            Animate(info.animTime, false, [this, fromAlpha](float t) { SetAlpha(fromAlpha * (1 - t)); });
            break;
        }
        case OpenAnimType::Custom:
            OnClose();
            Log::Error("未实现");
            break;
    }
}

void BaseWindow::Animate(float duration, bool linear, std::function<void(float)> apply,
                         std::function<void()> onComplete) {
    animations.push_back({duration, linear, std::move(apply), std::move(onComplete)});
}

void BaseWindow::StopAnimations() { animations.clear(); }

void BaseWindow::Update() {
    if (animations.empty()) return;
    const float dt = Time::UnscaledDeltaTime();
    // Completion hooks may start new animations (a reopening), so the finished ones are taken out
    // before any hook runs.
    std::vector<std::function<void()>> completed;
    for (auto it = animations.begin(); it != animations.end();) {
        it->elapsed += dt;
        const float t = it->duration > 0 ? std::min(it->elapsed / it->duration, 1.0f) : 1.0f;
        it->apply(it->linear ? t : EaseOut(t));
        if (t >= 1) {
            if (it->onComplete) completed.push_back(std::move(it->onComplete));
            it = animations.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& done : completed) done();
}

void BaseWindow::SetLocalPos(const Vec3& position) {
    if (auto* rt = GetNode()->GetComponent<RectTransform>()) {
        rt->SetAnchoredPosition({position.x, position.y});
        GetNode()->SetLocalPosition({GetNode()->LocalPosition().x, GetNode()->LocalPosition().y, position.z});
        return;
    }
    GetNode()->SetLocalPosition(position);
}

void BaseWindow::SetScale(float scale) { GetNode()->SetLocalScale({scale, scale, scale}); }

void BaseWindow::SetAlpha(float alpha) {
    if (canvasGroup) canvasGroup->SetAlpha(alpha);
}

float BaseWindow::Alpha() const { return canvasGroup ? canvasGroup->Alpha() : 1.0f; }

}  // namespace sp
