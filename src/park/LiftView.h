#pragma once

#include "platform/loop/Routine.h"
#include "platform/scene/Component.h"

#include <vector>

namespace sp {

class Customer;
class Node;
class ParticleEffect;
class PathFollower;

// One chair of a world's lift: goes round the lift path, reports the bottom and the top, seats
// riders and shows the model of its number of seats.
class LiftView : public Component {
public:
    static constexpr int BOTTOM_WAY_POINT = 0;
    static constexpr int TOP_WAY_POINT = 13;

    void Init(int mapId, int id, int liftCount, int level);
    void RefreshLevel(int level);
    bool CanEnter() const;
    void EnterLift(Customer* customer);
    void OutLift();
    void ArriveWayPoint(int wayPoint);
    void SetMove(bool move);
    void JustLiftPosition();
    void ChangeSpeed(float speed);
    void OnGlobalSpeedChange();
    void ShowSpeedUpEffect(bool show);
    // A chair of a world not on screen is placed only when something looks at it.
    void FollowWorldOnScreen(int currentMapId);
    // The way point a chair starts from: chairs are two way points apart.
    int StartWayPoint() const { return 2 * (liftCount - id); }

    int capacity = -1;
    PathFollower* move = nullptr;
    int mapId = 0;
    int id = 0;
    std::vector<ParticleEffect*> ps;
    bool unlocked = false;
    int liftCount = 0;
    std::vector<Customer*> inLiftCustomer;
    int justCount = 0;
    std::vector<Node*> liftList;
    std::vector<ParticleEffect*> liftCreatParticleList;

private:
    static Routine Hide(Node* node, float seconds);
};

}  // namespace sp
