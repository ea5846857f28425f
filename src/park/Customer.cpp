/*
 * Gives a visitor its node, path follower and four-state machine once, after which ReUse renumbers
 * the same object for later visits. The animation calls record their state here first and then
 * pass it to the view if one is lent, so a visitor without a view runs on unchanged. A view
 * arrives through SetCustomerView and goes back to CustomerMgr through RecycleView. The
 * constructor leaves the machine stopped; the first ChangeState starts it.
 */
#include "park/Customer.h"

#include "core/CoDelegator.h"
#include "economy/RoleInfo.h"
#include "park/BuyTicketState.h"
#include "park/CustomerMgr.h"
#include "park/CustomerView.h"
#include "park/LiftMgr.h"
#include "park/LiftUpState.h"
#include "park/QueueState.h"
#include "park/RingView.h"
#include "park/SlidingDownState.h"
#include "platform/device/Random.h"
#include "platform/log/Log.h"
#include "platform/motion/PathFollower.h"
#include "platform/scene/Node.h"

#include <fmt/compile.h>
#include <fmt/format.h>

#include <iterator>
#include <string_view>

namespace sp {

namespace {
// Parsed by the compiler: visitors are renamed many times a second in a busy park.
constexpr auto NODE_NAME = FMT_COMPILE("GoCustomPoint/MapId: {0}/ Id: {1}");
// Worlds stay below 100: a name that long fits every later rename of the pooled visitor.
constexpr int WIDEST_MAP_ID = 99;
constexpr int WIDEST_ID = Customer::MAX_ID - 1;
// The character's view and the ring it rides.
constexpr std::size_t NODE_CHILDREN = 2;
}  // namespace

std::string Customer::NodeName(int mapId, int id) { return fmt::format(NODE_NAME, mapId, id); }

Customer::Customer(int mapId_, int id_, int queueIndex_, int entryIndex_, Node* parent, const Vec3& position)
    : mapId(mapId_), id(id_), queueIndex(queueIndex_), entryIndex(entryIndex_) {
    isInLift = false;
    std::string name = NodeName(mapId, id);
    name.reserve(fmt::formatted_size(NODE_NAME, WIDEST_MAP_ID, WIDEST_ID));
    goCustomPoint = parent->AddChild(std::move(name));
    goCustomPoint->ReserveChildren(NODE_CHILDREN);
    goCustomPoint->SetPosition(position);
    move = goCustomPoint->AddComponent<PathFollower>();
    // Every state sets these again; a fresh follower waits for its first path and walks to it.
    move->SetMoveToPath(true);
    fsm = std::make_unique<Fsm<Customer>>(
        FullTypeName<Customer>(), this,
        FsmStates<Customer>(std::make_unique<QueueState>(), std::make_unique<BuyTicketState>(),
                            std::make_unique<LiftUpState>(), std::make_unique<SlidingDownState>()));
}

void Customer::ReUse(int mapId_, int id_, int queueIndex_, int entryIndex_, const Vec3& position) {
    mapId = mapId_;
    id = id_;
    queueIndex = queueIndex_;
    entryIndex = entryIndex_;
    isInLift = false;
    goCustomPoint->SetPosition(position);
    // Renamed in place, into the name's own storage.
    fmt::memory_buffer name;
    // The buffer holds short text inside itself, so a name of 33 characters or fewer is formatted
    // without a heap allocation.
    fmt::format_to(std::back_inserter(name), NODE_NAME, mapId, id);
    goCustomPoint->SetName(std::string_view(name.data(), name.size()));
    // Ring and role belong to the former ride. LeaveCustomer acts on a ring that is still set, and
    // Pay hands the role to the view, so both must be dropped.
    ringView = nullptr;
    roleInfo = nullptr;
}

void Customer::EnterQueueState() { ChangeState<QueueState>(); }

void Customer::Resume() {
    // The visitor is under way again, so it no longer counts as having reached the end of its
    // path.
    arriveLastWaypoint = false;
    move->Resume();
    PlayWalk(animIndex);
}

void Customer::SetLiftTran(Node* tran, int liftPosIndex, int inLiftCount) {
    tranLift = tran;
    // Seats lie evenly about the middle of the chair: two riders sit at x = -1 and 1 (2 * 0 - 1
    // and 2 * 1 - 1), three at -1, 0 and 1. Another count keeps the former offset.
    switch (inLiftCount) {
        case 1:
            liftOffset = Vec3(0, 0, 0);
            break;
        case 2:
            liftOffset = Vec3(static_cast<float>(2 * liftPosIndex - 1), 0, 0);
            break;
        case 3:
            liftOffset = Vec3(static_cast<float>(liftPosIndex - 1), 0, 0);
            break;
        default:
            break;
    }
}

void Customer::UpdatePositionInLift(const Vec3& chairPosition) {
    goCustomPoint->SetPosition(chairPosition + liftOffset);
}

void Customer::SetEulerAngles(const Vec3& angles) { goCustomPoint->SetEulerAngles(angles); }

void Customer::SetViewEulerAngles(const Vec3& angles) {
    if (view) view->SetEulerAngles(angles);
}

void Customer::SetCustomerView(CustomerView* newView) {
    // Callers recycle the former view first, as RefreshView does; a leftover one is only logged
    // here and then replaced.
    if (view) Log::Error("has view mapid: {} : {}", mapId, id);
    view = newView;
    Node* viewNode = view->GetNode();
    viewNode->SetParent(goCustomPoint);
    viewNode->SetLocalPosition(Vec3(0, 0, 0));
    // A rider on a chair takes the facing of the lift; others face the way their own node does.
    viewNode->SetLocalEulerAngles(isInLift ? LiftMgr::Instance().enterRot : Vec3(0, 0, 0));
    view->id = mapId;
}

void Customer::SetActive(bool show) {
    if (view) view->SetActive(show);
}

void Customer::RecycleView() {
    // A waiting random idle is stopped first, or it could wake on a view lent to this visitor
    // later.
    if (coPlayIdle.Valid()) CoDelegator::Instance().Stop(coPlayIdle);
    coPlayIdle = {};
    // The reset has to come while the view is still attached; afterwards it would only change
    // AnimState.
    ResetView();
    if (view) {
        CustomerMgr::Instance().RecycleCustomerView(view);
        view = nullptr;
    }
}

void Customer::PlayIdle(int /*index*/) {
    AnimState = AnimationState::Idle;
    isWalk = false;
    if (!view) return;
    view->SetIdle();
    if (coPlayIdle.Valid()) CoDelegator::Instance().Stop(coPlayIdle);
    coPlayIdle = CoDelegator::Instance().Run(PlayRandomIdle());
}

Routine Customer::PlayRandomIdle() {
    if (!view) co_return;
    co_await Seconds{Random::Range(0.5f, 2.0f)};
    // Checked again after the wait: in those 0.5 to 2 seconds the visitor may have walked off,
    // changed its animation or lost its view.
    if (!isWalk && AnimState == AnimationState::Idle && view) {
        view->SetRandomIdle();
        AnimState = AnimationState::Idle;
    }
}

void Customer::PlayWalk(int index) {
    AnimState = AnimationState::Walk;
    isWalk = true;
    if (view) view->SetWalk(index);
}

void Customer::PlaySlide(bool special) {
    // isWalk keeps its value here, so it is AnimState that holds back a random idle still waiting
    // in PlayRandomIdle.
    AnimState = AnimationState::Slide;
    if (view) view->SetSlide(special);
}

void Customer::PlayFall() {
    AnimState = AnimationState::Fall;
    if (view) view->SetFall();
}

void Customer::PlaySwimming() {
    AnimState = AnimationState::Swimming;
    if (view) view->SetSwimming();
}

void Customer::OnDropWater() {
    AnimState = AnimationState::Drop;
    if (view) view->OnDropWater();
}

void Customer::ResetView() {
    AnimState = AnimationState::Idle;
    if (view) view->Reset();
}

void Customer::ShowGoldenBody(bool show) {
    if (view) view->ShowGoldenBody(show);
}

void Customer::ShowSpeedUpInSlide(bool show) {
    if (view) view->ShowSpeedUpInSlide(show);
}

void Customer::ShowSpeedUpInQueue(bool show) {
    if (view) view->ShowSpeedUpInQueue(show);
}

void Customer::ShowMap(RoleInfo* info) {
    // Kept even without a view, so that RefreshView can show the same role on a view lent later.
    roleInfo = info;
    if (view) view->ShowMap(info ? info->Id() : -1);
}

void Customer::Pay(double money) {
    if (view) view->Pay(money, roleInfo);
}

void Customer::LeaveCustomer(float pos) {
    if (!ringView) return;
    ringView->LeaveCustomer(pos);
    ringView = nullptr;
}

}  // namespace sp
