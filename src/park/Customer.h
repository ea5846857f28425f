#pragma once

#include "core/Fsm.h"
#include "park/AnimationState.h"
#include "platform/loop/Routine.h"
#include "platform/math/Vec3.h"

#include <cstdint>
#include <memory>
#include <string>

namespace sp {

class CustomerView;
class Node;
class PathFollower;
class RingView;
class RoleInfo;

// One park visitor: its own node with a path follower, its state machine and the data of its ride.
// The visible character is lent only while its world is on screen; without one every operation
// keeps just its bookkeeping, so hidden worlds run the same states and paths.
class Customer {
public:
    // Ids run from 0 to MAX_ID - 1, then start again.
    static constexpr int MAX_ID = 10000;

    Customer(int mapId, int id, int queueIndex, int entryIndex, Node* parent, const Vec3& position);
    Customer(const Customer&) = delete;
    Customer& operator=(const Customer&) = delete;

    // A pooled visitor takes new numbers; node, follower and state machine stay as they were.
    void ReUse(int mapId, int id, int queueIndex, int entryIndex, const Vec3& position);

    void EnterQueueState();
    // Changes to the state when the machine runs, starts in it otherwise.
    template <typename TState>
    void ChangeState() {
        if (fsm->IsRunning()) {
            fsm->template ChangeState<TState>();
        } else {
            fsm->template Start<TState>();
        }
    }

    void Resume();
    void SetLiftTran(Node* tran, int liftPosIndex, int inLiftCount);
    // Sits the rider in its place on the chair (tranLift), which is at `chairPosition` now.
    void UpdatePositionInLift(const Vec3& chairPosition);
    void SetEulerAngles(const Vec3& angles);
    void SetViewEulerAngles(const Vec3& angles);

    void SetCustomerView(CustomerView* newView);
    void SetActive(bool show);
    void RecycleView();

    void PlayIdle(int index = 0);
    void PlayWalk(int index);
    void PlaySlide(bool special);
    void PlayFall();
    void PlaySwimming();
    void OnDropWater();
    void ResetView();

    void ShowGoldenBody(bool show);
    void ShowSpeedUpInSlide(bool show);
    void ShowSpeedUpInQueue(bool show);
    // The character riding along as a cap (none hides every cap).
    void ShowMap(RoleInfo* info);
    RoleInfo* GetRoleInfo() const { return roleInfo; }

    void Pay(double money);
    void LeaveCustomer(float pos);

    static std::string NodeName(int mapId, int id);

    int mapId = 0;
    int id = 0;
    // Counts up with every visitor taken into the park: a world's visitor list keeps this order.
    std::uint64_t arrival = 0;
    Node* goCustomPoint = nullptr;
    PathFollower* move = nullptr;
    CustomerView* view = nullptr;
    std::unique_ptr<Fsm<Customer>> fsm;
    int queueIndex = 0;
    bool arriveLastWaypoint = false;
    bool isInLift = false;
    Node* tranLift = nullptr;
    int entryIndex = 0;
    Vec3 liftOffset;
    bool isEnterWater = false;
    int animIndex = 1;
    bool isWalk = false;
    RoutineHandle coPlayIdle;
    RingView* ringView = nullptr;
    AnimationState AnimState = AnimationState::Idle;

private:
    Routine PlayRandomIdle();

    RoleInfo* roleInfo = nullptr;
};

}  // namespace sp
