/*
 * Shows the sign-in calendar and collects the day's reward, once for the plain button or doubled
 * through a video. Neither button changes the tiles directly: both paths reach SignMgr through
 * Sign, and the tiles are redrawn when a message calls Refresh. Update separately polls for a
 * ready video while the window is open. Views are owned by signViewList, and signViewDic points
 * into the same objects by day number.
 */
#include "ui/SignWindow.h"

#include "core/GameAnalytics.h"
#include "core/ObjectPool.h"
#include "core/Send.h"
#include "core/Util.h"
#include "economy/GuideId.h"
#include "economy/GuideInfo.h"
#include "economy/GuideMgr.h"
#include "economy/OfflineMgr.h"
#include "economy/SignMgr.h"
#include "platform/log/Log.h"
#include "platform/loop/Time.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "services/AdManager.h"

#include <algorithm>

namespace sp {

namespace {

constexpr int COLLECT_STEP = static_cast<int>(GuideId::SignCollect);

void CompleteCollectStep() {
    GuideMgr& guides = GuideMgr::Instance();
    // Both collect buttons call this, so a step that is already complete is left alone.
    if (guides.IsComplete(COLLECT_STEP)) return;
    if (GuideInfo* info = guides.GetGuideInfo(COLLECT_STEP)) info->CompleteGuide(true);
}

}  // namespace

const MessageTable<SignWindow> SignWindow::messages{
    {SendType::SignChane, &SignWindow::OnSignChange},
    {SendType::CheckOffline, &SignWindow::OnCheckOffline},
};

void SignWindow::InitCtrl() {
    Node* root = GetNode();
    btnClose = Util::GetChildControl<Button>(root, "close");
    btnCollect = Util::GetChildControl<Button>(root, "btnCollect");
    imgCollect = Util::GetChildControl<Image>(root, "btnCollect");
    btnCollectThree = Util::GetChildControl<Button>(root, "btnCollectThree");
    imgCollectThree = Util::GetChildControl<Image>(root, "btnCollectThree");
    goTip = root->Find("Tips");
    imgRole = root->Find("Days/Image (2)/ImgRole");
    if (Node* days = root->Find("Days")) {
        for (const auto& tile : days->Children()) {
            signViewList.push_back(std::make_unique<SignItemView>(tile.get()));
            // The size is read after the push, so days count from one: the first tile becomes day
            // 1. The stored pointer stays valid as the list grows, because the list holds the
            // views by pointer.
            signViewDic[static_cast<int>(signViewList.size())] = signViewList.back().get();
        }
    }
}

void SignWindow::OnPreOpen() {
    // Starts a full polling interval, since Refresh below has just checked the video.
    curTime = 0.0f;
    Refresh();
    GameAnalytics::Instance().LogAdAppear(AdType::Sign);
}

void SignWindow::Update() {
    // A video that finishes loading while the calendar is open makes the twice button usable.
    curTime += Time::DeltaTime();
    // Limits the check to once per refreshTime instead of every frame.
    if (curTime < refreshTime) return;
    curTime = 0.0f;
    RefreshVideoButton();
}

void SignWindow::RefreshVideoButton() {
    const bool ready = AdManager::Instance().IsReadyReward();
    if (imgCollectThree) imgCollectThree->SetSprite(ObjectPool::GetSprite("UI", ready ? "btnCatchDoll" : "btnCatchDoll_grey"));
    if (btnCollectThree) btnCollectThree->SetEnabled(ready);
}

void SignWindow::OnOpen() {
    if (!GuideMgr::Instance().IsComplete(COLLECT_STEP))
        Send::SendMsg(SendType::RequestShowGuide, {true, COLLECT_STEP, imgCollect});
}

void SignWindow::InitMsg() {
    messages.RegisterAll(this);
    listeners.Add(btnClose, this, &SignWindow::CloseWindow);
    listeners.Add(btnCollect, this, &SignWindow::OnBtnCollect);
    listeners.Add(btnCollectThree, this, &SignWindow::OnBtnCollectThree);
}

void SignWindow::ClearMsg() {
    messages.UnregisterAll(this);
    listeners.RemoveAll();
}

void SignWindow::OnSignChange(const Payload&) { Refresh(); }

void SignWindow::OnCheckOffline(const Payload&) { Refresh(); }

// Takes a day counted from one and returns null for a day without a tile.
SignItemView* SignWindow::ViewOfDay(int day) const {
    const auto found = signViewDic.find(day);
    return found == signViewDic.end() ? nullptr : found->second;
}

void SignWindow::Refresh() {
    SignMgr& sign = SignMgr::Instance();
    const std::vector<SignInfo*> infos = sign.GetSignInfos();
    // A mismatch is logged and not fatal. With fewer infos than tiles, the extra tiles keep their
    // previous look.
    if (infos.size() != signViewList.size()) Log::Error("sign view not equal to info list");
    // A table with more days than the calendar has tiles shows the days it has room for.
    const std::size_t shown = std::min(infos.size(), signViewList.size());
    for (std::size_t i = 0; i < shown; ++i) signViewList[i]->Refresh(*infos[i]);

    RefreshVideoButton();

    // The collect buttons and the tip exclude each other: while signing is possible both buttons
    // show, otherwise the tip takes their place.
    const bool canSign = sign.CanSign();
    if (btnCollect) btnCollect->GetNode()->SetActive(canSign);
    if (btnCollectThree) btnCollectThree->GetNode()->SetActive(canSign);
    if (goTip) goTip->SetActive(!canSign);
    // The character picture goes away once the second-day gift has been taken.
    if (imgRole) imgRole->SetActive(!OfflineMgr::Instance().GetSecondDayReward());
}

void SignWindow::OnBtnCollect() {
    Sign(1);
    CompleteCollectStep();
}

// The guide step completes on the press, whether or not the video is watched to its end; the
// reward waits for SuccessAD.
void SignWindow::OnBtnCollectThree() {
    AdManager::Instance().ShowReward(AdType::Sign, [this](const std::string&) { SuccessAD(); }, [] {});
    GameAnalytics::Instance().LogAdClick(AdType::Sign);
    CompleteCollectStep();
}

void SignWindow::SuccessAD() {
    // Signs with a factor of 2, where the plain button passes 1.
    Sign(2);
    GameAnalytics::Instance().Log_Allad_Count("rewarded_shown_bonus_sign");
    GameAnalytics::Instance().Log_Ad("rewarded_shown_bonus_sign");
}

// Passes the multiplier on to SignMgr; a refusal is logged and leaves the window as it is.
void SignWindow::Sign(int times) {
    int day = 0;
    // The manager pays after its delay; the diamonds' flight to the top bar comes with the effects
    // overlay.
    if (!SignMgr::Instance().TrySign(times, day)) Log::Error("can not sign!");
}

}  // namespace sp
