/*
 * Drives one chair of a lift: its seats, riders, speed and effects. Init prepares the follower and
 * lists the chair models, then RefreshLevel turns the lift's seat total into this chair's
 * capacity. As the follower passes waypoints, ArriveWayPoint reports top and bottom by message,
 * and riders board through EnterLift and leave through OutLift. LiftMgr advances the follower and
 * passes on changes of speed, world and level.
 */
#include "park/LiftView.h"

#include "core/CoDelegator.h"
#include "core/Send.h"
#include "economy/MapMgr.h"
#include "economy/OrnamentsMgr.h"
#include "economy/RewardMgr.h"
#include "economy/RewardType.h"
#include "economy/UpgradeData.h"
#include "park/Customer.h"
#include "park/LiftMgr.h"
#include "platform/look/ParticleEffect.h"
#include "platform/motion/NodeRef.h"
#include "platform/motion/PathFollower.h"
#include "platform/scene/Node.h"

#include <fmt/format.h>

#include <string>

namespace sp {

namespace {
// Slot 1 (key "1") of a world's ornaments speeds its lift up.
constexpr int LIFT_SPEED_SLOT = 1;
constexpr float UPGRADE_EFFECT_SECONDS = 0.5f;

// Without such an ornament the factor is 1, so the speed stays as it is.
float FlagFactor(int mapId) {
    const UpgradeData* flag = OrnamentsMgr::Instance().GetOrnamentDataBySlot(mapId, LIFT_SPEED_SLOT);
    return flag ? flag->GetEarn() : 1.0f;
}

// Searches depth first and returns the first exact match, or null; the node itself is not tested.
Node* FindDescendant(Node& node, const std::string& name) {
    for (const auto& child : node.Children()) {
        if (child->Name() == name) return child.get();
        if (Node* found = FindDescendant(*child, name)) return found;
    }
    return nullptr;
}
}  // namespace

void LiftView::Init(int mapId_, int id_, int liftCount_, int level) {
    Node* node = GetNode();
    ps = node->GetComponentsInChildren<ParticleEffect>(true);
    inLiftCustomer.clear();
    inLiftCustomer.reserve(5);
    move = node->GetComponent<PathFollower>();
    if (!move) move = node->AddComponent<PathFollower>();
    // The lift manager moves every chair itself, so chairs of hidden parks keep going round.
    move->SetEnabled(false);
    mapId = mapId_;
    id = id_;
    FollowWorldOnScreen(MapMgr::Instance().CurrentMapId());
    liftCount = liftCount_;
    move->SetMoveToPath(false);
    move->SetSpeed(static_cast<float>(RewardMgr::Instance().GetGlobalValue(RewardType::Speed)) * LiftMgr::LIFT_SPEED *
                   FlagFactor(mapId));
    move->SetLoop(PathLoop::Loop);
    move->SetCloseLoop(false);
    // Each chair starts at its own waypoint, which spaces the chairs along the shared path.
    move->SetStartPoint(StartWayPoint());
    move->SetCurrentPoint(StartWayPoint());
    // Clears earlier listeners, so a repeated Init does not report each waypoint twice.
    move->ClearEvents();
    move->SetPath("LiftPath");
    move->OnArrive([this](int wayPoint) { ArriveWayPoint(wayPoint); });

    liftList.clear();
    liftCreatParticleList.clear();
    for (std::size_t i = 0; i < node->ChildCount(); ++i) {
        Node* model = node->Child(i);
        liftList.push_back(model);
        // Child i is the model for i + 1 seats, so child 0 looks for "Lift1Upgrade".
        Node* effectNode = FindDescendant(*model, fmt::format("Lift{}Upgrade", i + 1));
        ParticleEffect* effect = effectNode ? effectNode->GetComponent<ParticleEffect>() : nullptr;
        if (effectNode) effectNode->SetActive(false);
        // Stored even when null, to keep both lists on the same index.
        liftCreatParticleList.push_back(effect);
    }
    // Needs the two lists above, as it picks a model and an effect from them.
    RefreshLevel(level);
    ShowSpeedUpEffect(RewardMgr::Instance().IsRewardUp(RewardType::Speed));
}

// Spreads the seats evenly and gives the remainder to the lowest ids. With 10 seats on 4 chairs,
// chairs 0 and 1 hold 10 / 4 + 1 = 3 and chairs 2 and 3 hold 2. With 3 seats, chair 3 stays locked
// with capacity 0.
void LiftView::RefreshLevel(int level) {
    unlocked = id < level;
    const int newCapacity = liftCount > 0 ? level / liftCount + (id < level % liftCount ? 1 : 0) : 0;
    for (std::size_t i = 0; i < liftList.size(); ++i)
        liftList[i]->SetActive(unlocked && newCapacity == static_cast<int>(i) + 1);
    // Compared before capacity is overwritten, so the upgrade effect plays only when this chair's
    // own share changes.
    if (newCapacity != capacity && newCapacity > 0) {
        const auto model = static_cast<std::size_t>(newCapacity - 1);
        if (model < liftCreatParticleList.size() && liftCreatParticleList[model]) {
            ParticleEffect* effect = liftCreatParticleList[model];
            effect->GetNode()->SetActive(true);
            effect->Play();
            CoDelegator::Instance().Run(Hide(effect->GetNode(), UPGRADE_EFFECT_SECONDS));
        }
    }
    capacity = newCapacity;
}

Routine LiftView::Hide(Node* node, float seconds) {
    // The node may be destroyed during the wait, so it is held through a reference that is checked
    // afterwards.
    NodeRef ref(node);
    co_await Seconds{seconds};
    if (Node* alive = ref.Get()) alive->SetActive(false);
}

bool LiftView::CanEnter() const { return static_cast<int>(inLiftCustomer.size()) < capacity && unlocked; }

void LiftView::EnterLift(Customer* customer) {
    // A full or locked chair ignores the call without notice, so callers should ask CanEnter
    // first.
    if (!CanEnter()) return;
    inLiftCustomer.push_back(customer);
    customer->isInLift = true;
    customer->SetViewEulerAngles(LiftMgr::Instance().enterRot);
    const int riders = static_cast<int>(inLiftCustomer.size());
    // Everyone is seated again, not just the newcomer, because a seat's place depends on the
    // number of riders.
    for (int j = 0; j < riders; ++j) inLiftCustomer[static_cast<std::size_t>(j)]->SetLiftTran(GetNode(), j, riders);
}

void LiftView::OutLift() {
    // The flags and angles are reset before the list is cleared, since the list is the chair's
    // only record of its riders.
    for (Customer* rider : inLiftCustomer) {
        rider->isInLift = false;
        rider->SetViewEulerAngles(Vec3(0, 0, 0));
    }
    inLiftCustomer.clear();
}

void LiftView::ArriveWayPoint(int wayPoint) {
    // Locked chairs travel the path too, but must not report arrivals, as nobody can ride them.
    if (unlocked) {
        if (wayPoint == TOP_WAY_POINT) Send::SendMsg(SendType::LiftArriveTop, {mapId, id});
        if (wayPoint == BOTTOM_WAY_POINT) Send::SendMsg(SendType::LiftArriveBottom, {mapId, id});
    }
    // Every second lap of chair 0 the chairs snap back to even spacing.
    if (id == 0 && wayPoint == 2 * liftCount) {
        if (++justCount >= 2) {
            justCount = 0;
            Send::SendMsg(SendType::JustLiftPosition, {mapId});
        }
    }
}

void LiftView::SetMove(bool moving) {
    if (moving) {
        move->Resume();
    } else {
        move->Pause();
    }
}

void LiftView::JustLiftPosition() { move->GoToWaypoint(StartWayPoint()); }

// Placement is deferred for chairs of worlds off screen, while their followers still advance.
void LiftView::FollowWorldOnScreen(int currentMapId) { move->SetDeferPlacement(mapId != currentMapId); }

// Expects a speed without the flag factor, which is multiplied in here.
void LiftView::ChangeSpeed(float speed) { move->ChangeSpeed(FlagFactor(MapMgr::Instance().CurrentMapId()) * speed); }

void LiftView::OnGlobalSpeedChange() {
    move->ChangeSpeed(static_cast<float>(RewardMgr::Instance().GetGlobalValue(RewardType::Speed)) * LiftMgr::LIFT_SPEED *
                      FlagFactor(mapId));
    ShowSpeedUpEffect(RewardMgr::Instance().IsRewardUp(RewardType::Speed));
}

void LiftView::ShowSpeedUpEffect(bool show) {
    // Collected anew on each call, before the lock check, so the list is current even for a locked
    // chair.
    ps = GetNode()->GetComponentsInChildren<ParticleEffect>(true);
    if (!unlocked) return;
    for (ParticleEffect* effect : ps) {
        if (show) {
            effect->Play();
        } else {
            effect->Stop();
        }
    }
}

}  // namespace sp
