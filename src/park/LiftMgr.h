#pragma once

#include "core/MessageTable.h"
#include "core/SingletonComponent.h"
#include "platform/loop/Routine.h"
#include "platform/math/Vec3.h"

#include <array>
#include <map>
#include <vector>

namespace sp {

class LiftView;
class Node;
class ParticleEffect;
class PathFollower;
class Payload;
class Text;

// The chair lifts of every unlocked world: chair speeds, the stop when the slide station is
// crowded, even spacing, the counters and bars of the ticket area and the station, and the
// player's taps on the lift, queue and slide areas.
class LiftMgr : public SingletonComponent<LiftMgr> {
public:
    static constexpr float LIFT_SPEED = 7.5f;
    static constexpr float TAP_LIFT_SPEED = 15.0f;
    static constexpr int QUEUE_BAR_COUNT = 3;

    void Init();
    void Clear();
    void InitData();
    void InitMsg();
    void ClearMsg();

    // Moves every chair of every world, shown or not.
    void Update() override;

    LiftView* GetLiftView(int mapId, int id) const;
    int GetMaxLiftCapacity(int mapId) const;
    void ShowSpeedUp(bool show);

    // A press at a screen position (pixels from the bottom-left): what it hits decides the tap.
    void Click(const Vec3& screenPosition);
    void OnClickLift();
    void OnClickQueue();
    void OnClickSlide();

    void OnDataInfoChange(const Payload& payload);
    void OnUnlockNewMap(const Payload& payload);
    void OnEntryCapacityChange(const Payload& payload);
    void OnBuyTicketProgress(const Payload& payload);
    void OnBuyTicketOver(const Payload& payload);
    void OnMapChange(const Payload& payload);
    void OnGlobalValueChange(const Payload& payload);
    void OnUpgradeDataChange(const Payload& payload);
    void OnStationCapacityChange(const Payload& payload);
    void OnGeteSliderChange(const Payload& payload);
    void OnJustLiftPosition(const Payload& payload);

    std::map<int, std::vector<LiftView*>> liftViewDic;
    Vec3 enterRot{0, 180, 0};
    Text* tmPersonCount = nullptr;
    Text* tmStationCount = nullptr;
    std::array<Node*, QUEUE_BAR_COUNT> imgQueue{};
    Node* imgGate = nullptr;
    std::array<Node*, QUEUE_BAR_COUNT> imgQueueSpeedUp{};
    Node* imgGateSpeedUp = nullptr;
    std::vector<ParticleEffect*> fireworks;
    std::vector<int> liftLevel;
    int liftCount = 0;

private:
    static const MessageTable<LiftMgr> messages;
    void BuildLift(int mapId);
    void ListChairMoves();
    int LiftSeats(int mapId) const;
    int StationSeats(int mapId) const;
    int TicketStationCapacity(int mapId) const;
    void ShowFireworks(bool show);
    void SetStationCount(int waiting);
    Routine SpeedUp();
    Routine ShowQueueSpeedUpEffect();
    Routine ShowSlideSpeedUpEffect();
    Routine DelayShow();

    // The followers of every world's chairs, in liftViewDic's order: a frame moves them without
    // reading each chair first. Listed again whenever a world's lift is built.
    std::vector<PathFollower*> chairMoves;
    RoutineHandle coClickLift;
    RoutineHandle coClickQueue;
    RoutineHandle coClickSlide;
};

}  // namespace sp
