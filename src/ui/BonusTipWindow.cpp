/*
 * Offers one boost and sends RewardUp when it is earned. SetData stores the boost and opens the
 * window, OnPreOpen fills in the texts and pictures for it, and a press on the collect button
 * either grants the free money or starts a rewarded video whose success callback sends the reward.
 * Whether money is free is asked of GuideMgr each time it matters, not stored, so it follows the
 * tutorial's progress.
 */
#include "ui/BonusTipWindow.h"

#include "core/ObjectPool.h"
#include "core/Send.h"
#include "core/Util.h"
#include "economy/GuideId.h"
#include "economy/GuideInfo.h"
#include "economy/GuideMgr.h"
#include "economy/RewardType.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "services/AdManager.h"
#include "ui/WindowMgr.h"

#include <string>

namespace sp {

namespace {

constexpr int FREE_MONEY_STEP = static_cast<int>(GuideId::MoneyBonusCollect);

struct BonusView {
    const char* title;
    const char* content;
    const char* picture;
};

// Fly has no view of its own and falls through to the money texts, as would a value outside the
// enum.
BonusView ViewOf(BonusType type) {
    switch (type) {
        case BonusType::Speed: return {"Double Speed", "Double speed for 60 seconds", "Tips_speed"};
        case BonusType::Exp: return {"Double Experience", "Double Experience for 60 seconds", "Tips_exp"};
        case BonusType::Money:
        case BonusType::Fly: break;
    }
    return {"Double Money", "Double Money for 60 seconds", "Tips_money"};
}

bool FreeMoneyOpen() { return !GuideMgr::Instance().IsComplete(FREE_MONEY_STEP); }

void RewardUp(RewardType reward) { Send::SendMsg(SendType::RewardUp, {reward}); }

}  // namespace

void BonusTipWindow::SetData(BonusType bonusType) {
    // Stored before the window opens, because OnPreOpen chooses the view from it.
    type = bonusType;
    WindowMgr::Instance().OpenWindow<BonusTipWindow>();
}

void BonusTipWindow::InitCtrl() {
    Node* root = GetNode();
    btnClose = Util::GetChildControl<Button>(root, "close");
    btnCollect = Util::GetChildControl<Button>(root, "btnYes");
    imgBtn = Util::GetChildControl<Image>(root, "btnYes");
    txtFree = root->Find("btnYes/txtFree");
    txtTitle = Util::GetChildControl<Text>(root, "txtTop");
    txtContent = Util::GetChildControl<Text>(root, "txtContent");
    rtContent = Util::GetChildControl<RectTransform>(root, "txtContent");
    imgIcon = Util::GetChildControl<Image>(root, "Item");
    goCoin = root->Find("Coin");
    // The template's position is remembered once, so that OnPreOpen can put the content back there
    // on later openings.
    if (rtContent) pos = rtContent->AnchoredPosition();
}

void BonusTipWindow::OnPreOpen() {
    const BonusView view = ViewOf(type);
    Util::SetText(txtTitle, view.title);
    Util::SetText(txtContent, view.content);
    if (imgIcon) imgIcon->SetSprite(ObjectPool::GetSprite("UI_Big", view.picture));
    if (rtContent) rtContent->SetAnchoredPosition(pos);
    if (goCoin) goCoin->SetActive(false);
    const bool free = FreeMoneyOpen();
    if (txtFree) txtFree->SetActive(free);
    if (imgBtn) imgBtn->SetSprite(ObjectPool::GetSprite("UI", free ? "btn_collect_noad" : "btn_collect"));
}

// Asked for here rather than in OnPreOpen, so an opening animation has ended and the button has
// its final place and size when the guide points at it.
void BonusTipWindow::OnOpen() {
    if (FreeMoneyOpen()) Send::SendMsg(SendType::RequestShowGuide, {true, FREE_MONEY_STEP, imgBtn});
}

// Pairs with ClearMsg: listeners left over from an earlier opening would make one press collect
// twice.
void BonusTipWindow::InitMsg() {
    listeners.Add(btnClose, [this] { CloseWindow(); });
    listeners.Add(btnCollect, [this] { OnbtnCollectClick(); });
}

void BonusTipWindow::ClearMsg() {
    listeners.RemoveAll();
}

void BonusTipWindow::OnbtnCollectClick() {
    AdManager& ads = AdManager::Instance();
    switch (type) {
        case BonusType::Money:
            if (FreeMoneyOpen()) {
                // The step is completed before the reward is announced, so whoever handles
                // RewardUp finds the tutorial already moved on.
                if (GuideInfo* info = GuideMgr::Instance().GetGuideInfo(FREE_MONEY_STEP)) info->CompleteGuide(true);
                RewardUp(RewardType::Earn);
            } else {
                // The success callback fixes the reward when the video starts. If SetData changes
                // the type to Exp while a Speed video plays, its success still sends
                // RewardType::Speed. The second callback is empty and grants nothing.
                ads.ShowReward(AdType::Money, [this](const std::string&) { SuccessAdEarn(); }, [] {});
            }
            break;
        case BonusType::Speed: ads.ShowReward(AdType::Speed, [this](const std::string&) { SuccessAdSpeed(); }, [] {}); break;
        case BonusType::Exp: ads.ShowReward(AdType::Exp, [this](const std::string&) { SuccessAdExp(); }, [] {}); break;
        case BonusType::Fly: break;
    }
    // Closes without waiting for the video. The callbacks hold this, so the window object must
    // still exist when they run.
    CloseWindow();
}

void BonusTipWindow::SuccessAdEarn() { RewardUp(RewardType::Earn); }

void BonusTipWindow::SuccessAdSpeed() { RewardUp(RewardType::Speed); }

void BonusTipWindow::SuccessAdExp() { RewardUp(RewardType::Exp); }

}  // namespace sp
