#include "park/SlidingDownState.h"

#include "core/CoDelegator.h"
#include "core/Send.h"
#include "economy/BaseData.h"
#include "economy/DataMgr.h"
#include "economy/GuideId.h"
#include "economy/GuideMgr.h"
#include "economy/RewardMgr.h"
#include "economy/RewardType.h"
#include "park/Customer.h"
#include "park/CustomerMgr.h"
#include "park/EventId.h"
#include "park/ParkPaths.h"
#include "platform/device/Random.h"
#include "platform/motion/PathFollower.h"
#include "platform/scene/Node.h"

#include <algorithm>
#include <string>

namespace sp {

namespace {
bool SpeedBoostRuns() { return RewardMgr::Instance().IsRewardUp(RewardType::Speed); }
float Add() { return CustomerMgr::SlideSpeedAdd(); }

// The slide curve speed with the visitor manager at hand: a slider asks ten times a second.
float CurveSpeed(const CustomerMgr& mgr, int mapId, float height, float slideDownHeight) {
    const float t = std::clamp(1.0f - height / (slideDownHeight - 1.0f), 0.0f, 1.0f);
    return mgr.SlideSpeedBetween(mapId, t);
}
}  // namespace

std::string SlidingDownState::SlidePathName(int mapId, int pathNumber) {
    // Put together by hand: every ride and every ring asks, and a format costs a few hundred steps.
    return (mapId == ZIPLINE_WORLD ? "1Slide1_" : "0Slide1_") + std::to_string(pathNumber);
}

float SlidingDownState::SlideCurveSpeed(int mapId, float height, float slideDownHeight) {
    return CurveSpeed(CustomerMgr::Instance(), mapId, height, slideDownHeight);
}

void SlidingDownState::OnInit(Ifsm<Customer>& /*fsm*/) {
    SubscribeEvent(EventId::RefreshCustomView, this, &SlidingDownState::OnSetView);
    SubscribeEvent(EventId::UpgradeSlide, this, &SlidingDownState::OnSlideChange);
}

void SlidingDownState::OnEnter(Ifsm<Customer>& fsm_) {
    fsm = &fsm_;
    Customer& owner = fsm->Owner();
    mapId = owner.mapId;
    timer = 0;
    move = owner.move;
    rider = owner.goCustomPoint;
    path = ParkPaths::Slide(mapId, owner.queueIndex);

    move->SetSpeed(CustomerMgr::Instance().GetSlideSpeed(mapId) * Add());
    move->SetMoveToPath(false);
    move->ClearEvents();
    // -1: not on the slide yet; the first arrival at way point 0 starts the ride proper.
    move->SetCurrentPoint(-1);
    move->SetStartPoint(0);
    move->SetOrientation(PathOrientation::WayPointRotation);
    move->Stop();
    if (path) move->SetPath(path);
    wayPoints = move->WayPointCount();
    move->OnArrive([this](int wayPoint) { ArrivePathPoint(wayPoint); });

    owner.arriveLastWaypoint = false;
    owner.isEnterWater = false;
    slideDownHeight = 20.0f;
    reStart = false;
    owner.PlaySlide(false);
    owner.ShowSpeedUpInSlide(SpeedBoostRuns());
}

void SlidingDownState::OnLeave(Ifsm<Customer>& /*fsm*/, bool /*isShutDown*/) {
    move->ClearEvents();
    move->Stop();
    // A swim speed due from the last ride must not reach the next one.
    if (coDoChange.Valid()) CoDelegator::Instance().Stop(coDoChange);
    coDoChange = {};
}

void SlidingDownState::ChangeSpeed() {
    const CustomerMgr& mgr = CustomerMgr::Instance();
    const int c = move->CurrentPoint();
    const int n = wayPoints;
    if (c == 0) {
        move->SetSpeed(mgr.GetSlideSpeed(mapId) * Add());
    } else if (n == c + 4) {
        move->ChangeSpeed(mgr.GetFallSpeed(mapId) * Add());
    } else if (n == c + 3 || n == c + 2) {
        move->ChangeSpeed(mgr.GetSwimmingSpeed(mapId) * Add());
    } else {
        move->ChangeSpeed(CurveSpeed(mgr, mapId, rider->Position().y, slideDownHeight) * Add());
    }
}

void SlidingDownState::ArrivePathPoint(int c) {
    const CustomerMgr& mgr = CustomerMgr::Instance();
    const int n = wayPoints;
    if (c == 0 && !reStart) {
        Customer& owner = fsm->Owner();
        move->Stop();
        move->SetOrientation(PathOrientation::WayPointRotation);
        move->ChangeSpeed(mgr.GetSlideSpeed(mapId) * Add());
        owner.PlaySlide(false);
        owner.ShowSpeedUpInSlide(SpeedBoostRuns());
        move->SetStartPoint(0);
        move->StartMove();
        reStart = true;
        move->SetCurrentPoint(0);
        RequestSlideHint(true);
    } else if (c + 1 == n) {
        Customer& owner = fsm->Owner();
        owner.isEnterWater = true;
        move->Stop();
        Send::SendMsg(SendType::SlideDownOver, {&owner});
    } else if (c + 4 == n) {
        Customer& owner = fsm->Owner();
        move->SetOrientation(PathOrientation::WayPointRotation);
        owner.isEnterWater = true;
        owner.LeaveCustomer(move->Elapsed());
        owner.PlayFall();
        move->ChangeSpeed(mgr.GetFallSpeed(mapId) * Add());
        RequestSlideHint(false);
    } else if (c + 3 == n) {
        Customer& owner = fsm->Owner();
        owner.isEnterWater = true;
        owner.OnDropWater();
        owner.LeaveCustomer(move->Elapsed());
        Send::SendMsg(SendType::DropWater, {&owner});
        move->ChangeSpeed(mgr.GetInWaterSpeed(mapId) * Add());
        coDoChange = CoDelegator::Instance().Run(DoChange(1.0f));
    } else if (c + 2 == n) {
        Customer& owner = fsm->Owner();
        owner.isEnterWater = true;
        owner.LeaveCustomer(move->Elapsed());
    } else {
        // Most way points are on the slide, where the visitor itself is needed only now and then.
        if (c % 3 == 0 && Random::Value() > 0.5f) fsm->Owner().PlaySlide(Random::Value() > 0.7f);
        move->ChangeSpeed(CurveSpeed(mgr, mapId, rider->Position().y, slideDownHeight) * Add());
    }
}

void SlidingDownState::RequestSlideHint(bool show) const {
    if (GuideMgr::Instance().IsComplete(GuideId::Slide)) return;
    Send::SendMsg(SendType::RequestShowGuide, {show, static_cast<int>(GuideId::Slide)});
}

Routine SlidingDownState::DoChange(float delayTime) {
    co_await Seconds{delayTime / Add()};
    move->ChangeSpeed(CustomerMgr::Instance().GetSwimmingSpeed(mapId) * Add());
}

void SlidingDownState::OnSetView(Ifsm<Customer>& fsm_, const std::any& /*sender*/, const std::any& /*userData*/) {
    Customer& owner = fsm_.Owner();
    const int c = move->CurrentPoint();
    if (c != -1) {
        if (c > move->WayPointCount() - 3) {
            owner.PlaySwimming();
        } else {
            owner.PlaySlide(false);
            owner.ShowSpeedUpInSlide(SpeedBoostRuns());
        }
    }
    if (owner.AnimState == AnimationState::Swimming) owner.PlaySwimming();
}

void SlidingDownState::OnSlideChange(Ifsm<Customer>& fsm_, const std::any& /*sender*/, const std::any& /*userData*/) {
    Customer& owner = fsm_.Owner();
    if (owner.isEnterWater) return;
    const float duration = move->Duration();
    const float fraction = duration > 0 ? move->Elapsed() / duration : 0.0f;
    move->Stop();
    move->ClearEvents();

    const BaseData* seats = DataMgr::Instance().GetDatasFromScene(mapId).customersData;
    const int pathNumber = PathNumberForBigLevel(seats ? seats->BigLevel() : 0);
    path = ParkPaths::Slide(mapId, pathNumber);
    move->SetMoveToPath(false);
    move->SetStartPoint(0);
    move->Stop();
    if (path) move->SetPath(path);
    wayPoints = move->WayPointCount();
    owner.ShowSpeedUpInSlide(SpeedBoostRuns());
    owner.PlaySlide(false);
    move->SetElapsed(0);
    move->SetElapsed(fraction * move->Duration());
    move->OnArrive([this](int wayPoint) { ArrivePathPoint(wayPoint); });
    owner.arriveLastWaypoint = false;
    reStart = false;
}

}  // namespace sp
