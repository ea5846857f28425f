#pragma once

#include "core/FsmState.h"
#include "platform/loop/Routine.h"
#include "platform/loop/Time.h"

#include <any>
#include <memory>
#include <string>

namespace sp {

class Customer;
class Node;
class Path;
class PathFollower;

// Down a slide on a ring, off its end, into the pool (the visit is paid there), swimming out.
// Final: the visitor manager steps its sliders through this type, so the call needs no table.
// On a cache line of its own, where its fields begin: a slider's step, speed update and arrivals
// read them from one line, and every slider of every world is stepped every frame.
class alignas(64) SlidingDownState final : public FsmState<Customer> {
public:
    // Events reach only the current state, so each state subscribes once, for its whole life.
    void OnInit(Ifsm<Customer>& fsm) override;
    void OnEnter(Ifsm<Customer>& fsm) override;
    // Inline: every slider of every world runs it every frame.
    void OnUpdate(Ifsm<Customer>& /*fsm*/) override {
        timer += Time::DeltaTime();
        if (timer > SPEED_UPDATE_SECONDS) {
            timer = 0;
            ChangeSpeed();
        }
    }
    void OnLeave(Ifsm<Customer>& fsm, bool isShutDown) override;

    void ChangeSpeed();
    void ArrivePathPoint(int wayPoint);
    void OnSetView(Ifsm<Customer>& fsm, const std::any& sender, const std::any& userData);
    void OnSlideChange(Ifsm<Customer>& fsm, const std::any& sender, const std::any& userData);

    // The registry name of slide path `pathNumber` in a world: world 1 rides its own set.
    // The zipline world rides its own set of slide paths.
    static constexpr int ZIPLINE_WORLD = 1;
    static std::string SlidePathName(int mapId, int pathNumber);
    // The slide path a big level of the seats item puts riders on: two slides share odd levels.
    static int PathNumberForBigLevel(int bigLevel) { return bigLevel % 2 == 0 ? bigLevel + 1 : bigLevel; }
    // The speed along the slide: faster the lower the rider is.
    static float SlideCurveSpeed(int mapId, float height, float slideDownHeight);

    PathFollower* move = nullptr;
    Ifsm<Customer>* fsm = nullptr;
    float timer = 0;
    float slideDownHeight = 20.0f;
    int mapId = 0;
    bool reStart = false;
    std::shared_ptr<const Path> path;

private:
    // Speeds are brought in line with the rider's height ten times a second.
    static constexpr float SPEED_UPDATE_SECONDS = 0.1f;

    void RequestSlideHint(bool show) const;
    Routine DoChange(float delayTime);

    // The way points of the path the rider follows, noted whenever this state gives it one: the
    // speed update and the arrivals read it here, not through the follower's path.
    int wayPoints = 0;
    // The owner's node, cached at enter: its height sets the slide speed ten times a second.
    // Beside the fields the speed update reads.
    const Node* rider = nullptr;
    RoutineHandle coDoChange;
};

}  // namespace sp
