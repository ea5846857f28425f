/*
 * Runs a payout window in one of three modes. SetData stores the mode, fills the controls and
 * opens the window; the opening hooks then arrange the close button and the tutorial step for that
 * mode. A press on close pays once, while a press on collect pays triple, either at once for the
 * free first level-up or after a rewarded video. Both ways meet in Collect, which pays by mode,
 * closes the window and starts the coin flight. While the window runs, Update keeps the collect
 * button in step with the ad manager.
 */
#include "ui/CollectWindow.h"

#include "core/CoDelegator.h"
#include "core/GameAnalytics.h"
#include "core/ObjectPool.h"
#include "core/Send.h"
#include "core/ToolMgr.h"
#include "core/Util.h"
#include "economy/CurrencyMgr.h"
#include "economy/GradeMgr.h"
#include "economy/GuideId.h"
#include "economy/GuideInfo.h"
#include "economy/GuideMgr.h"
#include "economy/OfflineMgr.h"
#include "platform/loop/Time.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "services/AdManager.h"
#include "ui/EffectWindow.h"
#include "ui/SecondDayWindow.h"
#include "ui/WindowMgr.h"

namespace sp {

namespace {

// The delayed routine is started and stopped by this name, so no handle has to be kept between
// OnPreOpen and OnClose.
constexpr const char* CLOSE_DELAY_ROUTINE = "CollectWindow.HoldBackClose";
constexpr int COLLECT_STEP = static_cast<int>(GuideId::GradeUpgradeCollect);

// Does nothing for a step that is already complete or has no info, so OnOpen, OnCollect and
// Collect can each call it without checking first.
void CompleteCollectStep() {
    GuideMgr& guides = GuideMgr::Instance();
    if (guides.IsComplete(COLLECT_STEP)) return;
    if (GuideInfo* info = guides.GetGuideInfo(COLLECT_STEP)) info->CompleteGuide(true);
}

}  // namespace

// The collect button is looked up twice, as a Button to enable or disable and as an Image whose
// sprite changes and which the tutorial points at.
void CollectWindow::InitCtrl() {
    Node* root = GetNode();
    btnClose = root->Find("Bg/BtnClose");
    btnCollect = Util::GetChildControl<Button>(root, "Bg/BtnCollect");
    imgCollect = Util::GetChildControl<Image>(root, "Bg/BtnCollect");
    txtCollect = root->Find("Bg/BtnCollect/txtFree");
    txtReward = Util::GetChildControl<Text>(root, "Bg/TxtCoin");
    rtReward = Util::GetChildControl<RectTransform>(root, "Bg/TxtCoin");
    txtTitle = Util::GetChildControl<Text>(root, "Bg/TxtTittle");
    goSecondDayReward = root->Find("SecondLogin");
    tranCoin = root->Find("mask");
}

void CollectWindow::SetData(CollectType type, double amount) {
    // Stored first because SetActive reads the mode through IsFreeLevelUp, and the opening hooks
    // choose by it too.
    collectType = type;
    SetActive();
    if (txtReward) txtReward->SetText(ToolMgr::GetCoinString(amount));
    // The window is reused between modes, so the preview of an earlier Offline opening must be
    // hidden before the switch may show it again.
    if (goSecondDayReward) goSecondDayReward->SetActive(false);
    // RewardCoin has no tripled payout: its button is hidden and the amount drops from y -85.2 to
    // y -141.
    const bool withButton = type != CollectType::RewardCoin;
    if (btnCollect) btnCollect->GetNode()->SetActive(withButton);
    if (rtReward) {
        const Vec3& pos = withButton ? upPos : downPos;
        rtReward->SetAnchoredPosition({pos.x, pos.y});
    }
    std::string title;
    switch (type) {
        case CollectType::RewardCoin: title = "You Get"; break;
        case CollectType::Offline: {
            const OfflineMgr& offline = OfflineMgr::Instance();
            // On the first day, a preview of what coming back tomorrow brings.
            if (goSecondDayReward && !offline.GetSecondDayReward() && !offline.CanGetSecondDayReward())
                goSecondDayReward->SetActive(true);
            title = "Welcome Back!";
            GameAnalytics::Instance().LogAdAppear(AdType::Offline);
            break;
        }
        case CollectType::LevelUp: title = "LEVEL UP"; break;
    }
    Util::SetText(txtTitle, title);
    WindowMgr::Instance().OpenWindow<CollectWindow>();
}

void CollectWindow::OnPreOpen() {
    curTime = 0.0f;
    // A routine left from an earlier opening would otherwise hide or regrow the button in the
    // middle of this one.
    CoDelegator::Instance().Stop(CLOSE_DELAY_ROUTINE);
    if (!btnClose) return;
    if (collectType == CollectType::LevelUp) {
        CoDelegator::Instance().Run(HoldBackClose(), CLOSE_DELAY_ROUTINE);
    } else {
        // A HoldBackClose stopped halfway leaves the button hidden or small, so the other modes
        // restore both its scale and its visibility.
        btnClose->SetLocalScale(Vec3::One());
        btnClose->SetActive(true);
    }
}

// Needs btnClose to be set, which OnPreOpen checks before starting it. The button is hidden for 1
// second, then grows from nothing over 0.5, so it has its full size after about 1.5 seconds.
Routine CollectWindow::HoldBackClose() {
    // Real time, as the window's own animations: a paused park does not keep the button away.
    btnClose->SetActive(false);
    co_await RealSeconds{CLOSE_DELAY_SECONDS};
    btnClose->SetActive(true);
    btnClose->SetLocalScale(Vec3::Zero());
    auto grow = Tween::Scale(btnClose, 1.0f, CLOSE_GROW_SECONDS);
    grow->SetUnscaled().SetLink(btnClose);
}

void CollectWindow::OnOpen() {
    // Only a level-up with the step still open goes on. At grade 1 the collect button gets the
    // spotlight; at any other grade the step is marked done without being shown.
    if (collectType != CollectType::LevelUp || GuideMgr::Instance().IsComplete(COLLECT_STEP)) return;
    if (GradeMgr::Instance().CurGrade() != 1) {
        CompleteCollectStep();
    } else {
        Send::SendMsg(SendType::RequestShowGuide, {true, COLLECT_STEP, imgCollect});
    }
}

void CollectWindow::OnClose() {
    BaseWindow::OnClose();
    // Keeps a pending HoldBackClose from switching the button on after the window has closed.
    CoDelegator::Instance().Stop(CLOSE_DELAY_ROUTINE);
    if (OfflineMgr::Instance().CanGetSecondDayReward()) WindowMgr::Instance().OpenWindow<SecondDayWindow>();
}

void CollectWindow::InitMsg() {
    auto listen = [this](Button* button, void (CollectWindow::*handler)()) {
        listeners.Add(button, this, handler);
    };
    // The close button is held as a node because it is hidden and scaled, so its Button component
    // is fetched here.
    listen(btnClose ? btnClose->GetComponent<Button>() : nullptr, &CollectWindow::OnBtnCloseClick);
    listen(btnCollect, &CollectWindow::OnCollect);
}

void CollectWindow::ClearMsg() {
    listeners.RemoveAll();
}

void CollectWindow::Update() {
    curTime += Time::UnscaledDeltaTime();
    // Unscaled time adds up to refreshTime and then restarts from zero, so the ad state is polled
    // at most five times a second, even while the game is paused.
    if (curTime < refreshTime) return;
    curTime = 0.0f;
    SetActive();
}

bool CollectWindow::IsFreeLevelUp() const {
    return collectType == CollectType::LevelUp && GradeMgr::Instance().CurGrade() == 1;
}

void CollectWindow::SetActive() {
    const bool ready = AdManager::Instance().IsReadyReward();
    const bool free = IsFreeLevelUp();
    if (btnCollect) btnCollect->SetEnabled(ready || free);
    // Free outranks ready: a level-up at grade 1 shows "collect_noad" whether or not a video is
    // loaded. Otherwise a loaded video gives "collect" and none gives "collect_off".
    if (imgCollect) imgCollect->SetSprite(ObjectPool::GetSprite("UI", free ? "collect_noad" : ready ? "collect" : "collect_off"));
    if (txtCollect) txtCollect->SetActive(free);
}

void CollectWindow::OnBtnCloseClick() {
    if (collectType == CollectType::LevelUp) AdManager::Instance().ShowInterAD();
    Collect(1);
}

void CollectWindow::OnCollect() {
    auto video = [this](AdType type) {
        // Only the first callback pays. The second is empty, so it leaves the window open with
        // nothing collected.
        AdManager::Instance().ShowReward(type, [this](const std::string&) { SuccessAD(); }, [] {});
    };
    switch (collectType) {
        case CollectType::Offline:
            video(AdType::Offline);
            GameAnalytics::Instance().LogAdClick(AdType::Offline);
            break;
        case CollectType::LevelUp:
            CompleteCollectStep();
            // Grade 1 is the free case, so it is tripled at once and no video is started.
            if (GradeMgr::Instance().CurGrade() == 1) {
                Collect(3);
            } else {
                video(AdType::LevelUp);
            }
            break;
        case CollectType::RewardCoin: break;
    }
}

void CollectWindow::SuccessAD() {
    // A video that ends after the window was closed another way pays nothing more.
    if (!HasOpen()) return;
    const std::string shown =
        collectType == CollectType::Offline ? "rewarded_shown_bonus_offline" : "rewarded_shown_bonus_levelup";
    Collect(3);
    GameAnalytics::Instance().Log_Allad_Count(shown);
    GameAnalytics::Instance().Log_Ad(shown);
}

void CollectWindow::Collect(int multiplier) {
    switch (collectType) {
        // The multiplier plays no part here: with the collect button hidden, only the close
        // button's 1 arrives. The amount given to SetData is for display, and the gold added is
        // read from OfflineMgr.
        case CollectType::RewardCoin: CurrencyMgr::Instance().AddGold(OfflineMgr::Instance().GetEarn()); break;
        case CollectType::Offline: Send::SendMsg(SendType::CollectOffline, {multiplier}); break;
        case CollectType::LevelUp: {
            // The level before this collection rises decides whether the first collection's step is done.
            const bool firstLevel = GradeMgr::Instance().CurGrade() == 1;
            Send::SendMsg(SendType::CollectLevelUp, {multiplier});
            Send::SendMsg(SendType::GradeUpClick);
            if (firstLevel) CompleteCollectStep();
            break;
        }
    }
    // The coin flight belongs to the overlay, so closing this window first does not cut it short.
    CloseWindow();
    // Decoration only: the gold was paid above.
    EffectWindow::ShowCoin(EffectWindow::PositionOf(tranCoin));
}

}  // namespace sp
