#include "park/QueueState.h"

#include "core/CoDelegator.h"
#include "core/Send.h"
#include "economy/RewardMgr.h"
#include "economy/RewardType.h"
#include "park/Customer.h"
#include "park/CustomerMgr.h"
#include "park/EventId.h"
#include "park/ParkPaths.h"
#include "platform/motion/Path.h"

namespace sp {

namespace {
int SpeedValue() { return RewardMgr::Instance().GetGlobalValue(RewardType::Speed); }
bool SpeedBoostRuns() { return RewardMgr::Instance().IsRewardUp(RewardType::Speed); }
}  // namespace

const MessageTable<QueueState> QueueState::messages{
    {SendType::GlobalValueChange, &QueueState::OnGlobalSpeedChange},
};

QueueState::~QueueState() {
    // A bus already torn down holds nothing of this state.
    if (Send::Exists()) messages.UnregisterAll(this);
}

void QueueState::OnInit(Ifsm<Customer>& /*fsm*/) {
    SubscribeEvent(EventId::RefreshCustomView, this, &QueueState::OnSetView);
    SubscribeEvent(EventId::ClickQueue, this, &QueueState::OnClickQueue);
    SubscribeEvent(EventId::GererateRandomCustomer, this, &QueueState::OnGererateRandomCustomer);
    // Registered once rather than at every enter: visitors pass through the queues several times a
    // second, and each registration searches the message's whole handler list.
    messages.RegisterAll(this);
}

void QueueState::OnEnter(Ifsm<Customer>& fsm_) {
    fsm = &fsm_;
    visitor = &fsm->Owner();
    Customer& owner = Owner();
    move = owner.move;
    owner.animIndex = SpeedValue();
    path = ParkPaths::Queue(owner.entryIndex);

    move->SetSpeed(CustomerMgr::Instance().GetWalkSpeed(owner.mapId) * static_cast<float>(SpeedValue()));
    move->SetMoveToPath(false);
    move->SetOrientation(PathOrientation::FaceAlongPath, LOCK_X);
    move->ClearEvents();
    move->SetStartPoint(0);
    move->SetCurrentPoint(0);
    arriveListener = move->OnArrive([this](int wayPoint) { ArrivePathPoint(wayPoint); });
    // Noted before the path is set, as the arrivals heard from here on read it.
    wayPoints = path ? path->Count() : move->WayPointCount();
    if (path) move->SetPath(path);

    owner.PlayWalk(owner.animIndex);
    owner.arriveLastWaypoint = false;
    owner.ShowSpeedUpInQueue(SpeedBoostRuns());
    inQueue = true;
}

void QueueState::OnLeave(Ifsm<Customer>& /*fsm*/, bool /*isShutDown*/) {
    move->RemoveListener(arriveListener);
    move->Stop();
    Owner().ShowSpeedUpInQueue(false);
    inQueue = false;
}

void QueueState::ArrivePathPoint(int wayPoint) {
    Customer& owner = Owner();
    const int count = wayPoints;
    if (wayPoint + 1 == count) {
        owner.PlayIdle();
        owner.arriveLastWaypoint = true;
        CustomerMgr::Instance().ReadyToBuy(&owner);
        move->ChangeSpeed(CustomerMgr::Instance().GetWalkSpeed(owner.mapId) * static_cast<float>(SpeedValue()));
    } else if (count - owner.queueIndex == wayPoint + 1) {
        move->Pause();
        owner.PlayIdle();
    }
}

void QueueState::OnSetView(Ifsm<Customer>& /*fsm*/, const std::any& /*sender*/, const std::any& /*userData*/) {
    Customer& owner = Owner();
    if (owner.isWalk) {
        owner.PlayWalk(SpeedValue());
    } else {
        owner.PlayIdle();
    }
    owner.ShowSpeedUpInQueue(SpeedBoostRuns());
}

void QueueState::OnClickQueue(Ifsm<Customer>& /*fsm*/, const std::any& /*sender*/, const std::any& /*userData*/) {
    if (coSpeedUp.Valid()) CoDelegator::Instance().Stop(coSpeedUp);
    coSpeedUp = CoDelegator::Instance().Run(SpeedUp());
}

void QueueState::OnGererateRandomCustomer(Ifsm<Customer>& /*fsm*/, const std::any& /*sender*/,
                                          const std::any& /*userData*/) {
    // Placed one way point short of its place, so the first screen shows a queue already formed.
    const int point = move->WayPointCount() - (Owner().queueIndex + 2);
    move->Stop();
    move->SetCurrentPoint(point);
    move->SetStartPoint(point);
    move->StartMove();
}

void QueueState::OnGlobalSpeedChange(const Payload& payload) {
    if (!inQueue || payload.Get<RewardType>(0) != RewardType::Speed) return;
    Customer& owner = Owner();
    move->ChangeSpeed(CustomerMgr::Instance().GetWalkSpeed(owner.mapId) * static_cast<float>(SpeedValue()));
    owner.ShowSpeedUpInQueue(SpeedBoostRuns());
    if (owner.isWalk) {
        owner.PlayWalk(SpeedValue());
    } else {
        owner.PlayIdle();
    }
}

Routine QueueState::SpeedUp() {
    if (SpeedBoostRuns()) co_return;
    Customer& owner = Owner();
    const float walk = CustomerMgr::Instance().GetWalkSpeed(owner.mapId);
    move->ChangeSpeed(2 * walk);
    owner.ShowSpeedUpInQueue(true);
    if (owner.isWalk && owner.animIndex == 1) owner.PlayWalk(2);
    owner.animIndex = 2;
    co_await Seconds{2};
    if (SpeedBoostRuns()) co_return;
    move->ChangeSpeed(walk);
    owner.ShowSpeedUpInQueue(false);
    if (owner.isWalk) owner.PlayWalk(1);
    owner.animIndex = 1;
}

}  // namespace sp
