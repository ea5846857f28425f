#pragma once

#include "core/FsmState.h"
#include "platform/motion/PathFollower.h"

#include <any>
#include <memory>

namespace sp {

class Customer;
class Path;

// From the ticket window to the lift bottom, up on a chair, and waiting at the slide station. The
// state has no work of its own per frame: CustomerMgr seats the riders of the world on screen.
class LiftUpState : public FsmState<Customer> {
public:
    // Events reach only the current state, so each state subscribes once, for its whole life.
    void OnInit(Ifsm<Customer>& fsm) override;
    void OnEnter(Ifsm<Customer>& fsm) override;
    void OnLeave(Ifsm<Customer>& fsm, bool isShutDown) override;

    void ArrivePathPoint(int wayPoint);
    void OnSetView(Ifsm<Customer>& fsm, const std::any& sender, const std::any& userData);

    PathFollower* move = nullptr;
    std::shared_ptr<const Path> path;
    Ifsm<Customer>* fsm = nullptr;

private:
    PathFollower::ListenerId arriveListener = 0;
};

}  // namespace sp
