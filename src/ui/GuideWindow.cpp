/*
 * Shows one tutorial step at a time on one of two layers, a mask with a spotlight or a tappable
 * hint. OnStartShowGuide looks the step up, remembers it in currentGuideInfo and switches its
 * layer on or off. A tap on the hint sends CompleteGuide, which this window also listens to, and
 * OnCompleteGuide hides the layer that belongs to the remembered step.
 */
#include "ui/GuideWindow.h"

#include "core/Payload.h"
#include "core/Util.h"
#include "economy/GuideInfo.h"
#include "economy/GuideMgr.h"
#include "core/Send.h"
#include "platform/log/Log.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/CircleShaderProxy.h"

namespace sp {

namespace {

// Every window a step could be hidden behind, closed in this order.
constexpr const char* OTHER_WINDOWS[] = {
    "BattleWindow",    "BonusTipWindow", "CollectWindow", "FacilityWindow",       "MapWindow",
    "OrnamentsWindow", "RatingWindow",   "RoleWindow",    "SettingWindow",        "UnlockNewWorldWindow",
    "UnlockNewWindow", "RoleAttributeWindow", "SignWindow", "TurntableWindow",
};

void SetTip(Text* text, const std::string& key) {
    if (!text) return;
    // An empty key clears the tip left by the previous step instead of being passed on to
    // Util::SetText.
    if (key.empty()) text->SetText("");
    else Util::SetText(text, key);
}

}  // namespace

const MessageTable<GuideWindow> GuideWindow::messages{
    {SendType::StartShowGuide, &GuideWindow::OnStartShowGuide},
    {SendType::CompleteGuide, &GuideWindow::OnCompleteGuide},
};

void GuideWindow::InitCtrl() {
    Node* root = GetNode();
    goNotEnforce = root->Find("NotEnforce");
    goEnforce = root->Find("Enforce");
    txtEnforceTip = Util::GetChildControl<Text>(root, "Enforce/ClickTip/TxtTip");
    txtNotEnforceTip = Util::GetChildControl<Text>(root, "NotEnforce/TxtTip");
    btnNotEnforce = Util::GetChildControl<Button>(root, "NotEnforce");
    circleShaderProxy = Util::GetChildControl<CircleShaderProxy>(root, "Enforce");
    // Both layers start hidden and wait for a StartShowGuide message.
    if (goNotEnforce) goNotEnforce->SetActive(false);
    if (goEnforce) goEnforce->SetActive(false);
}

void GuideWindow::InitMsg() {
    messages.RegisterAll(this);
    if (btnNotEnforce) notEnforceListener = btnNotEnforce->onClick.Subscribe([this] { OnBtnNotEnforceClick(); });
}

void GuideWindow::ClearMsg() {
    messages.UnregisterAll(this);
    // The hint button's click is held by its own subscription, outside the message table, so it
    // has to be dropped separately.
    notEnforceListener.Reset();
}

void GuideWindow::OnStartShowGuide(const Payload& payload) {
    const bool show = payload.Get<bool>(0);
    const int id = payload.Get<int>(1);
    GuideMgr& guides = GuideMgr::Instance();
    // Replaced by hide requests as well as show requests. An unknown id leaves it null, and the
    // tap and completion handlers then have no step to act on.
    currentGuideInfo = guides.GetGuideInfo(id);
    if (!currentGuideInfo) return;
    if (currentGuideInfo->GuideType() == TGuide::Enforce) {
        // Hiding an enforced step also takes its spotlight away, and returns before the code that
        // closes other windows.
        if (!show) {
            if (goEnforce) goEnforce->SetActive(false);
            if (circleShaderProxy) circleShaderProxy->RemoveGuide();
            return;
        }
        if (goEnforce) goEnforce->SetActive(true);
        // Only an Image can be spotlighted; anything else registered for the step is logged as an
        // error.
        if (auto* image = dynamic_cast<Image*>(guides.TryGetImg(id))) {
            if (circleShaderProxy) circleShaderProxy->AddGuide({id, image});
        } else {
            Log::Error("enforce guide need a target image");
        }
        SetTip(txtEnforceTip, currentGuideInfo->GuideTip());
    } else {
        if (!show) {
            if (goNotEnforce) goNotEnforce->SetActive(false);
            return;
        }
        if (goNotEnforce) {
            goNotEnforce->SetActive(true);
            if (auto* rt = goNotEnforce->GetComponent<RectTransform>()) rt->SetAnchoredPosition(currentGuideInfo->NotEnforcePosition());
        }
        SetTip(txtNotEnforceTip, currentGuideInfo->GuideTip());
    }
    // Reached only when a step is being shown, because both hide branches have returned.
    if (currentGuideInfo->NeedCloseOther()) CloseAllWindow();
}

void GuideWindow::CloseAllWindow() {
    WindowMgr& windows = WindowMgr::Instance();
    for (const char* name : OTHER_WINDOWS)
        if (windows.IsOpen(name)) windows.CloseWindow(name);
}

void GuideWindow::OnBtnNotEnforceClick() {
    if (goNotEnforce) goNotEnforce->SetActive(false);
    if (currentGuideInfo) Send::SendMsg(SendType::CompleteGuide, {currentGuideInfo->Id()});
}

void GuideWindow::OnCompleteGuide(const Payload&) {
    if (!currentGuideInfo) return;
    // The layer follows from the remembered step's type; the payload is not read.
    Node* layer = currentGuideInfo->GuideType() == TGuide::Enforce ? goEnforce : goNotEnforce;
    if (layer) layer->SetActive(false);
}

}  // namespace sp
