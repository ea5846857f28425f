#pragma once

#include "core/MessageTable.h"
#include "core/Singleton.h"
#include "economy/UpgradeData.h"
#include "platform/loop/Routine.h"
#include "platform/motion/NodeRef.h"

#include <string>
#include <vector>

namespace sp {

class Animator;
class BaseData;
class Node;
class Payload;

// The three facilities of every world (ticket station, ticket office, queue), and the park
// visuals that follow them and the seats item: open ticket windows, slide models and skins, the
// flash of a newly bought skin, the slide-station door, and the slide station shown for a moment
// when the seats reach a new big level.
class FacilityMgr : public Singleton<FacilityMgr> {
public:
    static constexpr const char* TICKET_STATION = "TicketStation";
    static constexpr const char* TICKET_OFFICE = "TicketOffice";
    static constexpr const char* QUEUE = "Queue";
    static constexpr int TICKET_WINDOW_COUNT = 3;
    // How long the slide station stays shown after the seats reach a new big level.
    static constexpr float STATION_SHOW_SECONDS = 0.5f;
    // The door closes this long after the last ring of a batch has left (halved by the speed boost).
    static constexpr float DOOR_CLOSE_SECONDS = 0.5f;
    static constexpr float HIGHLIGHT_SECONDS = 0.6f;
    // The flash: a copy of the new skin drawn in this material, playing this animation set's "Show".
    // Both are resource names the front end resolves when it draws.
    static constexpr const char* HIGHLIGHT_MATERIAL = "Material/highLight";
    static constexpr const char* HIGHLIGHT_ANIMATION = "Animation/sliderFxAni";

    void Init();
    void Clear();
    void InitData();

    // The facility of a key; a bad world or key logs an error and gives nullptr.
    UpgradeData* GetFacilityDataByName(int mapId, const std::string& name) const;
    // The same for a facility of the three by its type, found by its place in the world's list
    // with no names compared: the visitors ask several times a second.
    UpgradeData* GetFacilityData(int mapId, UpgradeType type) const;
    const UpgradeList& GetUpgradeData(int mapId) const;
    int GetUpgradeCount(int mapId) const;
    bool HasSomeUpgrade(int mapId) const;
    bool IsAllUnlock(int mapId) const;
    // The big level of the world's seats item.
    int GetSlideLevel(int mapId) const;
    // The point where rings of slide model `index` drop into the pool, or nullptr.
    Node* GetWaterTrans(int mapId, int index) const;
    // A ticket window's cover stays shown until the ticket office has opened that window.
    void RefreshTicketDoor(int mapId);
    // Shows the slide model and skin of the seats item's level; with `isHighLight` the new skin
    // flashes.
    void Refresh(const BaseData& data, bool isHighLight);
    // Lays a highlighted copy of `go` over it for `delay` seconds.
    void HighLightTrack(Node* go, float delay);

private:
    static const MessageTable<FacilityMgr> messages;
    void InitMsg();
    void ClearMsg();
    void OnUpgradeDataChange(const Payload& payload);
    void OnDataInfoChange(const Payload& payload);
    void OnDataInfoAttributeChange(const Payload& payload);
    void OnOpenSlideDoor(const Payload& payload);
    Routine CloseDoor(int world);
    Routine CloseAnimator(int world);
    static Routine DestroyAfter(NodeRef node, float seconds);
    bool ValidWorld(int mapId) const { return mapId >= 0 && mapId < static_cast<int>(upgradeList.size()); }

    std::vector<UpgradeList> upgradeList;
    std::vector<std::vector<Node*>> slideList;
    std::vector<std::vector<Node*>> waterList;
    // Per world, the cover of each ticket window; the first window is always open and has none.
    std::vector<std::vector<Node*>> ticketDoorList;
    // Per world, the animators of the slide-station door and of the slide station.
    std::vector<Animator*> anims;
    std::vector<Animator*> stationAnimatorList;
    // Per world, the seats item's big level last announced as a new slide.
    std::vector<int> slideLevel;
    // The pending door-closing routine.
    RoutineHandle coOpenDoor;
};

}  // namespace sp
