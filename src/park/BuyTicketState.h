#pragma once

#include "core/FsmState.h"

#include <any>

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
};

}  // namespace sp
