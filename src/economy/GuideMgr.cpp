/*
 * Decides which tutorial step may appear and when. A RequestShowGuide message leads to
 * TryToShowGuide, which checks the order of steps and posts StartShowGuide; a CompleteGuide
 * message then marks the current step complete and frees the way for another. isShowing keeps
 * steps from overlapping, and currentGuideInfo points into guideInfos without owning anything.
 * InitData reads the player level, so GradeMgr must be initialised first.
 */
#include "economy/GuideMgr.h"

#include "core/CoDelegator.h"
#include "core/LocalSave.h"
#include "core/Send.h"
#include "core/TimeMgr.h"
#include "economy/GradeMgr.h"
#include "platform/log/Log.h"
#include "platform/scene/Component.h"

namespace sp {

void GuideMgr::Init() {
    InitData();
    InitMsg();
}

void GuideMgr::Clear() { ClearMsg(); }

void GuideMgr::InitData() {
    guideInfos.clear();
    images.clear();
    isShowing = false;
    // The pointer refers to a step owned by guideInfos, so it must not outlive the clearing above.
    currentGuideInfo = nullptr;
    using G = GuideId;
    using T = TGuide;
    // NotEnforce steps need a position, or GuideInfo logs an error. The collect steps pass false
    // for needCloseOther; each directly follows the step that leads to it.
    AddGuide(std::make_unique<GuideInfo>(G::Slide, T::NotEnforce, true, "Tap", "加速滑水", Vec2{95, 39}));
    AddGuide(std::make_unique<GuideInfo>(G::SlideUpgradeBtn, T::Enforce, true, "", "滑道升级"));
    AddGuide(std::make_unique<GuideInfo>(G::Lift, T::NotEnforce, true, "Tap", "加速电梯", Vec2{-73, 320}));
    AddGuide(std::make_unique<GuideInfo>(G::GradeUpgradeBtn, T::Enforce, true, "", "升级按钮"));
    AddGuide(std::make_unique<GuideInfo>(G::GradeUpgradeCollect, T::Enforce, false, "", "升级按钮领取"));
    AddGuide(std::make_unique<GuideInfo>(G::MoneyBonus, T::Enforce, true, "", "双倍金币"));
    AddGuide(std::make_unique<GuideInfo>(G::MoneyBonusCollect, T::Enforce, false, "", "双倍金币领取"));
    AddGuide(std::make_unique<GuideInfo>(G::RoleBtn, T::Enforce, true, "", "角色按钮"));
    AddGuide(std::make_unique<GuideInfo>(G::RoleCollectBtn, T::Enforce, false, "", "角色领取按钮"));
    AddGuide(std::make_unique<GuideInfo>(G::TurntableBtn, T::Enforce, true, "", "转盘按钮"));
    AddGuide(std::make_unique<GuideInfo>(G::TurntableCollectBtn, T::Enforce, false, "", "转盘领取"));
    AddGuide(std::make_unique<GuideInfo>(G::OrnamentBtn, T::Enforce, true, "", "装饰按钮"));
    AddGuide(std::make_unique<GuideInfo>(G::SignBtn, T::Enforce, true, "", "签到按钮"));
    AddGuide(std::make_unique<GuideInfo>(G::SignCollect, T::Enforce, false, "", "签到领取"));
    AddGuide(std::make_unique<GuideInfo>(G::FacilityBtn, T::Enforce, true, "", "设施按钮"));
    AddGuide(std::make_unique<GuideInfo>(G::ShowMap, T::Enforce, true, "", "世界按钮"));
    AddGuide(std::make_unique<GuideInfo>(G::MapBtn, T::Enforce, true, "", "世界按钮"));

    // The stored flag means the level check below has already run for this save. Without the early
    // return, a player who reached level 2 midway through the tutorial would find the rest of it
    // completed at the next start.
    if (LocalSave::GetBool(newUserKey, false)) {
        isNewUser = true;
        return;
    }
    SetIsNewUser(true);
    // Players with progress from before the tutorial existed never see it.
    if (GradeMgr::Instance().CurGrade() >= 2)
        for (auto& [id, info] : guideInfos) info->SetIsComplete(true);
}

const MessageTable<GuideMgr> GuideMgr::messages{
    {SendType::RequestShowGuide, &GuideMgr::OnRequestShowGuide},
    {SendType::CompleteGuide, &GuideMgr::OnCompleteGuide},
};

void GuideMgr::InitMsg() { messages.RegisterAll(this); }

void GuideMgr::ClearMsg() { messages.UnregisterAll(this); }

void GuideMgr::SetIsNewUser(bool value) {
    isNewUser = value;
    LocalSave::SetBool(newUserKey, value);
}

void GuideMgr::AddGuide(std::unique_ptr<GuideInfo> info) {
    const int id = info->Id();
    if (guideInfos.count(id)) {
        Log::Error("Can not add the same guide id:{}", id);
        return;
    }
    guideInfos.emplace(id, std::move(info));
}

GuideInfo* GuideMgr::GetGuideInfo(int id) const {
    auto it = guideInfos.find(id);
    return it != guideInfos.end() ? it->second.get() : nullptr;
}

bool GuideMgr::IsComplete(int id) const {
    if (const GuideInfo* info = GetGuideInfo(id)) return info->IsComplete();
    Log::Error("not exit the guide info id:{}", id);
    return true;
}

Component* GuideMgr::TryGetImg(int id) const {
    auto it = images.find(id);
    return it != images.end() ? it->second : nullptr;
}

int GuideMgr::CompletedCount() const {
    int count = 0;
    for (const auto& [id, info] : guideInfos)
        if (info->IsComplete()) ++count;
    return count;
}

void GuideMgr::OnRequestShowGuide(const Payload& payload) {
    const bool show = payload.Get<bool>(0);
    const int id = payload.Get<int>(1);
    // The payload is show, id and an optional control. The control is recorded before the
    // isShowing test, so a request that is turned away still makes it available to TryGetImg.
    if (payload.Size() > 2) images.try_emplace(id, payload.Get<Component*>(2));
    if (show && isShowing) return;
    if (show) {
        TryToShowGuide(id);
        return;
    }
    // Hiding does not complete the step: its saved flag is untouched and it can be requested
    // again.
    isShowing = false;
    Send::SendMsg(SendType::StartShowGuide, {false, id});
}

void GuideMgr::OnCompleteGuide(const Payload&) {
    // The step that was shown completes; the id in the message is not needed.
    if (currentGuideInfo) {
        currentGuideInfo->SetIsComplete(true);
        currentGuideInfo = nullptr;
    }
    isShowing = false;
}

void GuideMgr::TryToShowGuide(int id) {
    if (isShowing) return;
    currentGuideInfo = GetGuideInfo(id);
    if (!currentGuideInfo) {
        Log::Error("not exit guide info : {}", id);
        return;
    }
    // A finished step is dropped quietly, so callers may request it repeatedly.
    if (currentGuideInfo->IsComplete()) {
        currentGuideInfo = nullptr;
        return;
    }
    if (CanShowGuide(id)) {
        Send::SendMsg(SendType::StartShowGuide, {true, id});
        isShowing = true;
    }
}

bool GuideMgr::CanShowGuide(int id) {
    // The first step has no predecessor to wait for.
    if (id == 0) return true;
    for (const auto& [otherId, info] : guideInfos) {
        // The map iterates in ascending id order, so the loop can stop here: step 3 needs 0, 1 and
        // 2 complete.
        if (otherId >= id) break;
        if (!info->IsComplete()) return false;
    }
    const GuideInfo* previous = GetGuideInfo(id - 1);
    if (!previous) return false;
    // The comparison is strict: with the predecessor stamped at 100, a request at 100 is refused
    // and retried, and one at 101 passes.
    if (TimeMgr::GetTimeStamp(true) > previous->CompleteTime()) return true;
    // The predecessor was completed in this very second: ask again shortly.
    CoDelegator::Instance().Run(RetryShowGuide(id));
    return false;
}

// Goes back through TryToShowGuide so that every condition is tested again after the wait. If
// another step is showing or this one has been completed meanwhile, nothing happens; if the time
// has still not moved on, a further retry is started.
Routine GuideMgr::RetryShowGuide(int id) {
    co_await Seconds{GuideInterval};
    TryToShowGuide(id);
}

}  // namespace sp
