/*
 * Takes a window through its life: Create prepares it, then DoOpen and DoClose run the hooks in a
 * fixed order around an animation chosen by WindowInfo. OnOpen, InitBtn and the hiding in OnClose
 * wait for that animation's end, or run at once when there is none. The running animation is held
 * in tweener, and a new opening or closing stops it before starting its own. Create has to come
 * first, because fading needs the canvasGroup found there.
 */
#include "ui/BaseWindow.h"

#include "core/LocalAssetMgr.h"
#include "core/TypeName.h"
#include "platform/assets/NodeTemplate.h"
#include "platform/log/Log.h"
#include "platform/motion/TweenManager.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "ui/WindowInfo.h"
#include "ui/WindowMgr.h"

#include <algorithm>

namespace sp {

// typeid on *this gives the class of the actual object, so a subclass gets its own name; inside a
// constructor it would still give the class being built.
std::string BaseWindow::WindowName() const { return ShortTypeName(typeid(*this)); }

WindowInfo* BaseWindow::windowInfo() {
    if (!m_windowInfo) {
        m_windowInfo = GetNode()->GetComponent<WindowInfo>();
        if (!m_windowInfo) m_windowInfo = GetNode()->AddComponent<WindowInfo>();
    }
    return m_windowInfo;
}

// The click-away child is added before InitCtrl, so a subclass can already find it there.
// canvasGroup is set last; until then SetAlpha does nothing and Alpha returns 1.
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
    // As first child it comes before the window's own content, so that content can cover it and
    // take the clicks that land on it.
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
        // The mask is a sibling of the window, not a child. Hiding the window therefore leaves it
        // showing, and OnClose has to switch it off separately.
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
    // A closing animation can leave the window at defaultPos, scale 0 or alpha 0. Without this
    // reset, a window that closes by Scale but opens with None would come back at scale 0.
    ResetWindow();
    OnPreOpen();
    InitMsg();
    GetNode()->SetActive(true);
    PlayOpenAnim();
    AddMask();
}

void BaseWindow::DoClose(bool anim) {
    // The window counts as closed and stops hearing messages before the animation starts, although
    // it stays visible until OnClose.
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
    Node* node = GetNode();
    auto fade = [this](float to, float time) {
        return Tween::Fade([this] { return Alpha(); }, [this](float a) { SetAlpha(a); }, to, time);
    };
    // Cases that make no tween must return: StopAnimations has emptied tweener, and the code after
    // the switch dereferences it.
    switch (info.animType) {
        case OpenAnimType::None:
            // OnOpen comes before InitBtn here, but after it in an animated opening, so neither
            // hook can count on the other having run.
            OnOpen();
            InitBtn();
            return;
        case OpenAnimType::Position:
            // ResetWindow has just put the window at openPos; without this jump back the tween
            // would have no distance to cover.
            SetLocalPos(info.defaultPos);
            tweener = Tween::To([this] { return LocalPos(); }, [this](const Vec3& p) { SetLocalPos(p); },
                                info.openPos, info.animTime);
            break;
        case OpenAnimType::Scale:
            SetScale(0);
            tweener = Tween::Scale(node, 1.0f, info.animTime);
            break;
        case OpenAnimType::Alpha:
            SetAlpha(0);
            tweener = fade(1, info.animTime);
            break;
        case OpenAnimType::ScaleAndAlpha:
            SetScale(0);
            SetAlpha(0);
            // The scale tween is the one stored, so its end completes the opening; the fade runs
            // beside it for the same animTime.
            tweener = Tween::Scale(node, 1.0f, info.animTime);
            // The fade keeps the library's default curve.
            Unscaled(fade(1, info.animTime));
            break;
        case OpenAnimType::Custom:
            OnOpen();
            Log::Error("未实现");
            return;
    }
    tweener->SetEase(Ease::Linear);
    Unscaled(tweener)->OnComplete([this] {
        InitBtn();
        OnOpen();
    });
}

void BaseWindow::PlayCloseAnim() {
    StopAnimations();
    WindowInfo& info = *windowInfo();
    Node* node = GetNode();
    auto fade = [this](float to, float time) {
        return Tween::Fade([this] { return Alpha(); }, [this](float a) { SetAlpha(a); }, to, time);
    };
    switch (info.closeAnimType) {
        case OpenAnimType::None:
            OnClose();
            return;
        case OpenAnimType::Position:
            SetLocalPos(info.openPos);
            tweener = Tween::To([this] { return LocalPos(); }, [this](const Vec3& p) { SetLocalPos(p); },
                                info.defaultPos, info.animTime);
            break;
        case OpenAnimType::Scale:
            // No start value is set, so closing during an opening carries on from the current
            // size: a window at 0.4 shrinks from 0.4 to 0. The Alpha case works alike.
            tweener = Tween::Scale(node, 0.0f, info.animTime);
            break;
        case OpenAnimType::Alpha:
            tweener = fade(0, info.animTime);
            break;
        case OpenAnimType::ScaleAndAlpha:
            tweener = Tween::Scale(node, 0.0f, info.animTime);
            Unscaled(fade(0, info.animTime));
            break;
        case OpenAnimType::Custom:
            OnClose();
            Log::Error("未实现");
            return;
    }
    Unscaled(tweener)->OnComplete([this] { OnClose(); });
}

Tween::Ptr BaseWindow::Unscaled(Tween::Ptr tween) {
    tween->SetUnscaled().SetLink(GetNode());
    return tween;
}

void BaseWindow::StopAnimations() {
    TweenManager::Get().KillTweensOf(GetNode());
    // The position and fade tweens are built from getters and setters rather than from the node,
    // so the stored one is also killed directly.
    if (tweener) tweener->Kill();
    tweener.reset();
}

Vec3 BaseWindow::LocalPos() const {
    if (const auto* rt = GetNode()->GetComponent<RectTransform>()) {
        const Vec2 p = rt->AnchoredPosition();
        return {p.x, p.y, GetNode()->LocalPosition().z};
    }
    return GetNode()->LocalPosition();
}

void BaseWindow::SetLocalPos(const Vec3& position) {
    if (auto* rt = GetNode()->GetComponent<RectTransform>()) {
        rt->SetAnchoredPosition({position.x, position.y});
        // x and y are read back after the anchored position is set, so this write changes z alone;
        // values read earlier could undo the move.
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
