/*
 * Walks a visitor along the entry path to the lift and hides the character at its end. OnEnter
 * sets up the follower and listens for waypoints, ArrivePathPoint marks the arrival, and OnLeave
 * undoes the listening. The follower belongs to the visitor, so each entry sets it up anew.
 */
#include "park/LiftUpState.h"

#include "economy/RewardMgr.h"
#include "economy/RewardType.h"
#include "park/Customer.h"
#include "park/CustomerMgr.h"
#include "park/EventId.h"
#include "park/ParkPaths.h"
#include "platform/device/Random.h"

namespace sp {

namespace {
// Walkers hurry a little on the way to the lift.
constexpr float ENTER_SPEED_FACTOR = 1.4f;

int RandomWalkStyle() { return Random::Range(1, 3); }
}  // namespace

void LiftUpState::OnInit(Ifsm<Customer>& /*fsm*/) {
    SubscribeEvent(EventId::RefreshCustomView, this, &LiftUpState::OnSetView);
}

void LiftUpState::OnEnter(Ifsm<Customer>& fsm_) {
    fsm = &fsm_;
    Customer& owner = fsm->Owner();
    move = owner.move;
    path = ParkPaths::Enter(owner.entryIndex);
    move->SetSpeed(CustomerMgr::Instance().GetWalkSpeed(owner.mapId) * ENTER_SPEED_FACTOR *
                   static_cast<float>(RewardMgr::Instance().GetGlobalValue(RewardType::Speed)));
    move->SetMoveToPath(true);
    move->SetOrientation(PathOrientation::FaceAlongPath, LOCK_X);
    // Drops listeners still on the follower before this state adds its own.
    move->ClearEvents();
    move->SetStartPoint(0);
    move->SetCurrentPoint(0);
    arriveListener = move->OnArrive([this](int wayPoint) { ArrivePathPoint(wayPoint); });
    if (path) move->SetPath(path);
    owner.PlayWalk(RandomWalkStyle());
    owner.arriveLastWaypoint = false;
}

void LiftUpState::OnLeave(Ifsm<Customer>& /*fsm*/, bool /*isShutDown*/) {
    // The listener captures this state, so it must not fire after the state is left.
    move->RemoveListener(arriveListener);
    move->Stop();
}

void LiftUpState::ArrivePathPoint(int wayPoint) {
    // Waypoints count from 0: on a path of 6, only index 5 passes.
    if (wayPoint + 1 != move->WayPointCount()) return;
    // Out of sight at the lift bottom until a chair picks the visitor up.
    Customer& owner = fsm->Owner();
    owner.SetActive(false);
    owner.arriveLastWaypoint = true;
}

void LiftUpState::OnSetView(Ifsm<Customer>& fsm_, const std::any& /*sender*/, const std::any& /*userData*/) {
    Customer& owner = fsm_.Owner();
    // A newly attached view has no animation yet, so it is chosen from whether the visitor is
    // moving.
    if (move->IsMoving()) {
        owner.PlayWalk(RandomWalkStyle());
    } else {
        owner.PlayIdle();
    }
}

}  // namespace sp
