#include "park/RingView.h"

#include "core/ObjectPool.h"
#include "core/Send.h"
#include "core/ToolMgr.h"
#include "economy/BaseData.h"
#include "economy/DataMgr.h"
#include "economy/FacilityMgr.h"
#include "economy/MapMgr.h"
#include "park/CustomerMgr.h"
#include "park/ParkPaths.h"
#include "park/SlidingDownState.h"
#include "platform/device/Random.h"
#include "platform/log/Log.h"
#include "platform/look/ParticleEffect.h"
#include "platform/loop/Time.h"
#include "platform/motion/Sequence.h"
#include "platform/scene/Node.h"

namespace sp {

namespace {
constexpr int ZIPLINE_WORLD = 1;
constexpr float SPEED_UPDATE_SECONDS = 0.1f;
constexpr float DROP_SECONDS = 0.8f;
constexpr float TURN_SECONDS = 0.6f;
constexpr float SMOKE_SECONDS = 0.9f;

float Add() { return CustomerMgr::SlideSpeedAdd(); }
}  // namespace

PathFollower* RingView::Move() {
    if (!move) {
        move = GetNode()->GetComponent<PathFollower>();
        if (!move) move = GetNode()->AddComponent<PathFollower>();
    }
    return move;
}

void RingView::Init(int mapId, int id, int pathIndex_, bool carriesRider) {
    MapId = mapId;
    Id = id;
    timer = 0;
    Node* node = GetNode();
    node->SetLocalRotation(Quat::Identity());
    for (const auto& child : node->Children()) child->SetActive(false);
    ring = node->Find(mapId == ZIPLINE_WORLD ? "handle" : "Ring");
    pathIndex = pathIndex_;
    path = ParkPaths::Slide(MapId, pathIndex);

    PathFollower* follower = Move();
    follower->SetOrientation(PathOrientation::WayPointRotation);
    follower->SetSpeed(CustomerMgr::Instance().GetSlideSpeed(MapId) * Add());
    if (carriesRider) {
        follower->ClearEvents();
        follower->Stop();
    } else {
        FollowPath();
    }
    slideDownHeight = 20.0f;
    InitMsg();
    Show(MapId == MapMgr::Instance().CurrentMapId());
    onCustomer = false;
    SetUpdateIdle(false);
}

void RingView::FollowPath() {
    PathFollower* follower = Move();
    follower->SetMoveToPath(false);
    follower->ClearEvents();
    follower->SetStartPoint(0);
    follower->Stop();
    if (path) follower->SetPath(path);
    follower->OnArrive([this](int wayPoint) { ArrivePathPoint(wayPoint); });
}

const MessageTable<RingView> RingView::messages{
    {SendType::MapChange, &RingView::OnMapChange},
    {SendType::DataInfoAttributeChange, &RingView::OnSlideChange},
};

void RingView::InitMsg() {
    hearing = true;
    if (registered) return;
    registered = true;
    messages.RegisterAll(this);
}

void RingView::ClearMsg() {
    Move()->ClearEvents();
    hearing = false;
}

void RingView::OnDestroy() {
    // A bus already torn down holds nothing of this ring.
    if (registered && Send::Exists()) messages.UnregisterAll(this);
    registered = false;
    hearing = false;
}

void RingView::Show(bool isShow) {
    if (ring) ring->SetActive(isShow);
}

void RingView::Update() {
    timer += Time::DeltaTime();
    if (timer > SPEED_UPDATE_SECONDS) {
        timer = 0;
        ChangeSpeed();
    }
}

void RingView::ChangeSpeed() {
    if (onCustomer) return;
    PathFollower* follower = Move();
    if (!follower->HasMovement()) return;
    const CustomerMgr& mgr = CustomerMgr::Instance();
    const int c = follower->CurrentPoint();
    const int n = follower->WayPointCount();
    if (c == 0) {
        follower->SetSpeed(mgr.GetSlideSpeed(MapId) * Add());
    } else if (c + 1 == n) {
        return;
    } else if (n == c + 4) {
        follower->ChangeSpeed(mgr.GetFallSpeed(MapId) * Add());
    } else if (n == c + 3 || n == c + 2) {
        follower->ChangeSpeed(mgr.GetSwimmingSpeed(MapId) * Add());
    } else {
        follower->ChangeSpeed(SlidingDownState::SlideCurveSpeed(MapId, GetNode()->Position().y, slideDownHeight) * Add());
    }
}

void RingView::ArrivePathPoint(int c) {
    if (onCustomer || c == 0) return;
    PathFollower* follower = Move();
    const int n = follower->WayPointCount();
    if (c + 1 == n) {
        follower->Stop();
    } else if (c + 4 == n) {
        DropToDisappear();
    } else if (c + 3 == n || c + 2 == n) {
        return;
    } else {
        follower->ChangeSpeed(SlidingDownState::SlideCurveSpeed(MapId, GetNode()->Position().y, slideDownHeight) * Add());
    }
}

void RingView::SetCustomer(Node* target) {
    if (onCustomer) Log::Error("is on customer");
    Move()->Pause();
    GetNode()->SetParent(target);
    GetNode()->SetLocalPosition(Vec3(0, 0, 0));
    GetNode()->SetLocalRotation(Quat::Identity());
    onCustomer = true;
    // A ring under a visitor, and after it the dropping ring, changes no speed until its next Init.
    SetUpdateIdle(true);
}

void RingView::LeaveCustomer(float /*pos*/) {
    if (!onCustomer) return;
    GetNode()->SetParent(ObjectPool::Instance().GetTrans());
    onCustomer = false;
    DropToDisappear();
}

void RingView::DropToDisappear() {
    PathFollower* follower = Move();
    follower->Pause();
    follower->Stop();
    SetUpdateIdle(true);
    ClearMsg();
    if (MapId == ZIPLINE_WORLD) {
        DropToWater();
        if (MapId == MapMgr::Instance().CurrentMapId()) {
            if (Node* smoke = ObjectPool::Instance().Get("FX", "smoke", false)) {
                if (GetNode()->ChildCount() > 1) smoke->SetPosition(GetNode()->Child(1)->Position());
                smoke->ForEachComponentInChildren<ParticleEffect>(true, [](ParticleEffect* effect) { effect->Play(); });
                ToolMgr::RecycleObj(smoke, SMOKE_SECONDS);
            }
        }
        return;
    }
    // Drawn for every ring, seen or not, so the random numbers after it stay the same.
    const Vec3 turn(Random::Range(0.0f, 360.0f), Random::Range(0.0f, 360.0f), Random::Range(0.0f, 360.0f));
    if (MapId != MapMgr::Instance().CurrentMapId()) {
        // Out of sight it stays: a dropping ring no longer hears of a change of world, so its fall
        // and turn would move nothing anyone sees. It only goes back to the pool when it lands.
        Tween::Ptr landing = Tween::DelayedCall(DROP_SECONDS, [this] { DropToWater(); });
        landing->SetLink(GetNode());
        sq = landing;
        return;
    }
    const Node* water = FacilityMgr::Instance().GetWaterTrans(MapId, pathIndex - 1);
    const Vec3 target = water ? water->Position() : GetNode()->Position();
    Tween::Ptr fall = Tween::Move(GetNode(), target, DROP_SECONDS);
    fall->SetEase(Ease::OutSine);
    auto drop = Sequence::Create();
    drop->Append(fall).AppendCallback([this] { DropToWater(); });
    sq = drop;
    Tween::Rotate(GetNode(), turn, TURN_SECONDS);
}

void RingView::DropToWater() { ObjectPool::Instance().Recycle(GetNode(), false); }

void RingView::OnMapChange(const Payload& /*payload*/) {
    if (hearing) Show(MapId == MapMgr::Instance().CurrentMapId());
}

void RingView::OnSlideChange(const Payload& payload) {
    if (!hearing) return;
    const BaseData* item = payload.Get<BaseData*>(0);
    if (MapId != MapMgr::Instance().CurrentMapId() || item->GetDataType() != DataType::Seats) return;
    const BaseData* seats = DataMgr::Instance().GetDatasFromScene(MapId).customersData;
    pathIndex = SlidingDownState::PathNumberForBigLevel(seats ? seats->BigLevel() : 0);
    if (onCustomer) return;
    PathFollower* follower = Move();
    const float duration = follower->Duration();
    const float fraction = duration > 0 ? follower->Elapsed() / duration : 0.0f;
    follower->Stop();
    path = ParkPaths::Slide(MapId, pathIndex);
    FollowPath();
    follower->SetElapsed(0);
    follower->SetElapsed(fraction * follower->Duration());
}

}  // namespace sp
