/*
 * Runs the ticket timer of one visitor and reports when it is over. Each update adds frame time
 * scaled by the tap factor, the ornament rate of the visitor's world and the global speed value;
 * past BUY_TICKET_TIME it sends BuyTicketOver. CustomerMgr answers by moving the visitor to the
 * lift, so no state change is made here.
 */
#include "park/BuyTicketState.h"

#include "core/Send.h"
#include "economy/MapMgr.h"
#include "economy/OrnamentsMgr.h"
#include "economy/RewardMgr.h"
#include "economy/RewardType.h"
#include "economy/UpgradeData.h"
#include "park/Customer.h"
#include "park/EventId.h"
#include "platform/loop/Time.h"

namespace sp {

namespace {
// Slot 2 (key "2") of a world's ornaments sells tickets faster.
constexpr int TICKET_SPEED_SLOT = 2;
}  // namespace

// A slot without an ornament gives the neutral rate 1. Version and world are stored with the rate
// because TicketSpeed compares both before reusing it.
float BuyTicketState::WorkOutTicketSpeed(int mapId) {
    const UpgradeData* star = OrnamentsMgr::Instance().GetOrnamentDataBySlot(mapId, TICKET_SPEED_SLOT);
    ticketSpeed = star ? star->GetEarn() : 1.0f;
    ticketSpeedLevels = UpgradeData::LevelsVersion();
    ticketSpeedWorld = mapId;
    return ticketSpeed;
}

void BuyTicketState::OnInit(Ifsm<Customer>& /*fsm*/) {
    SubscribeEvent(EventId::RefreshCustomView, this, &BuyTicketState::OnSetView);
    SubscribeEvent(EventId::ClickQueue, this, &BuyTicketState::OnSpeedUp);
}

void BuyTicketState::OnEnter(Ifsm<Customer>& /*fsm*/) {
    // The state object outlives a purchase and its visitor is pooled, so leftovers of an earlier
    // run are wiped here.
    timer = 0;
    addSpeed = 1;
}

void BuyTicketState::OnUpdate(Ifsm<Customer>& fsm) {
    Customer& owner = fsm.Owner();
    // After a tap, with an ornament rate of 1.5 and a global value of 1, a frame of 0.02 s adds
    // 0.06.
    timer += Time::DeltaTime() * addSpeed * TicketSpeed(owner.mapId) *
             static_cast<float>(RewardMgr::Instance().GetGlobalValue(RewardType::Speed));
    if (owner.mapId == MapMgr::Instance().CurrentMapId())
        Send::SendMsg(SendType::BuyTicketProgress, {owner.mapId, owner.entryIndex, timer});
    if (timer > BUY_TICKET_TIME) {
        timer = 0;
        Send::SendMsg(SendType::BuyTicketOver, {&owner});
    }
}

void BuyTicketState::OnSetView(Ifsm<Customer>& fsm, const std::any& /*sender*/, const std::any& /*userData*/) {
    fsm.Owner().PlayIdle();
}

void BuyTicketState::OnSpeedUp(Ifsm<Customer>& /*fsm*/, const std::any& /*sender*/, const std::any& /*userData*/) {
    // The boost already doubles the rate; a tap doubles it only without the boost.
    addSpeed = RewardMgr::Instance().IsRewardUp(RewardType::Speed) ? 1.0f : 2.0f;
}

}  // namespace sp
