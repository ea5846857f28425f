#pragma once

#include "core/FsmState.h"
#include "economy/UpgradeData.h"

#include <any>
#include <cstdint>
#include <limits>

namespace sp {

class Customer;

// The front visitor stands at the ticket window while its ticket timer runs.
class BuyTicketState : public FsmState<Customer> {
public:
    static constexpr float BUY_TICKET_TIME = 1.0f;

    // Events reach only the current state, so each state subscribes once, for its whole life.
    void OnInit(Ifsm<Customer>& fsm) override;
    void OnEnter(Ifsm<Customer>& fsm) override;
    void OnUpdate(Ifsm<Customer>& fsm) override;

    void OnSetView(Ifsm<Customer>& fsm, const std::any& sender, const std::any& userData);
    void OnSpeedUp(Ifsm<Customer>& fsm, const std::any& sender, const std::any& userData);

    float timer = 0;
    float addSpeed = 1.0f;

private:
    // The rate the ticket-speed ornament of the buyer's world gives, looked up again only once a
    // level has changed or the buyer is in another world: every buyer asks every frame.
    float TicketSpeed(int mapId) {
        if (ticketSpeedLevels == UpgradeData::LevelsVersion() && ticketSpeedWorld == mapId) return ticketSpeed;
        return WorkOutTicketSpeed(mapId);
    }
    float WorkOutTicketSpeed(int mapId);
    std::uint64_t ticketSpeedLevels = std::numeric_limits<std::uint64_t>::max();
    int ticketSpeedWorld = -1;
    float ticketSpeed = 1.0f;
};

}  // namespace sp
