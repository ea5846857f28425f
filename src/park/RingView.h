#pragma once

#include "core/MessageTable.h"
#include "platform/motion/PathFollower.h"
#include "platform/motion/Tween.h"
#include "platform/scene/Component.h"

#include <memory>

namespace sp {

class Node;
class Path;
class Payload;

// A pooled ring (a zipline handle in world 1) sent down a slide path by a slide batch: it rides on
// its visitor, or slides alone at the same speeds, and drops into the pool at the end of the slide.
class RingView : public Component {
public:
    // A ring that is to carry a visitor is left stopped: it rides on the visitor's node, so it is
    // given its slide path only when it goes down alone.
    void Init(int mapId, int id, int pathIndex, bool carriesRider);
    void Show(bool isShow);
    void Update() override;
    void ChangeSpeed();
    void ArrivePathPoint(int wayPoint);
    void SetCustomer(Node* target);
    void LeaveCustomer(float pos);
    void DropToDisappear();
    void DropToWater();
    void OnMapChange(const Payload& payload);
    void OnSlideChange(const Payload& payload);
    // A ring stays on the message bus from its first Init until it is destroyed, and hears its
    // messages only from an Init until it drops: rings are sent down several times a second.
    void InitMsg();
    void ClearMsg();
    void OnDestroy() override;

    // The ring's follower, attached on first use.
    PathFollower* Move();

    Node* ring = nullptr;
    std::shared_ptr<const Path> path;
    float timer = 0;
    float slideDownHeight = 20.0f;
    int MapId = 0;
    int Id = 0;
    bool onCustomer = false;
    int pathIndex = 0;
    Tween::Ptr sq;

private:
    static const MessageTable<RingView> messages;
    void FollowPath();

    PathFollower* move = nullptr;
    bool registered = false;
    bool hearing = false;
};

}  // namespace sp
