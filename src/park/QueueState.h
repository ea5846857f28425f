#pragma once

#include "core/FsmState.h"
#include "core/MessageTable.h"
#include "platform/loop/Routine.h"
#include "platform/motion/PathFollower.h"

#include <any>
#include <memory>

namespace sp {

class Customer;
class Path;
class Payload;

// A visitor walks its queue's path and stops behind the one in front; the front one goes on to
// the ticket window and waits there for room at the ticket station.
class QueueState : public FsmState<Customer> {
public:
    ~QueueState() override;
    // Events reach only the current state, so each state subscribes once, for its whole life. The
    // boost message stays registered for the state's whole life too, heard only while in the queue.
    void OnInit(Ifsm<Customer>& fsm) override;
    void OnEnter(Ifsm<Customer>& fsm) override;
    void OnLeave(Ifsm<Customer>& fsm, bool isShutDown) override;

    void ArrivePathPoint(int wayPoint);
    void OnSetView(Ifsm<Customer>& fsm, const std::any& sender, const std::any& userData);
    void OnClickQueue(Ifsm<Customer>& fsm, const std::any& sender, const std::any& userData);
    void OnGererateRandomCustomer(Ifsm<Customer>& fsm, const std::any& sender, const std::any& userData);
    void OnGlobalSpeedChange(const Payload& payload);

    PathFollower* move = nullptr;
    std::shared_ptr<const Path> path;
    Ifsm<Customer>* fsm = nullptr;
    RoutineHandle coSpeedUp;

private:
    static const MessageTable<QueueState> messages;
    Routine SpeedUp();
    Customer& Owner() const { return *visitor; }

    // Kept at enter beside the follower: an arrival reads them here instead of through the
    // machine and the follower's path. Only this state gives the visitor its path while queuing.
    Customer* visitor = nullptr;
    int wayPoints = 0;
    PathFollower::ListenerId arriveListener = 0;
    bool inQueue = false;
};

}  // namespace sp
