#pragma once

#include "core/MessageTable.h"
#include "core/Singleton.h"
#include "economy/UpgradeData.h"
#include "platform/loop/Routine.h"

#include <array>
#include <string>
#include <vector>

namespace sp {

class Node;
class Payload;

// The four ornaments of every world and the decorations they make appear in the park. An
// ornament's slot key ("0" to "3") names its effect; its item name differs per world.
class OrnamentsMgr : public Singleton<OrnamentsMgr> {
public:
    static constexpr int SLOT_COUNT = 4;
    // Positions of the slots, in key order: slot key "0" is SLIDE_SPEED_SLOT.
    static constexpr int SLIDE_SPEED_SLOT = 0;
    static constexpr int LIFT_SPEED_SLOT = 1;
    static constexpr int TICKET_SPEED_SLOT = 2;
    static constexpr int FREQUENCY_SLOT = 3;
    // Seconds between a purchase and the decoration appearing, so the purchase window closes first.
    static constexpr float PURCHASE_DELAY = 3.2f;
    // The pooled effect that marks a decoration appearing, and how long it stays.
    static constexpr const char* EFFECT_GROUP = "FX";
    static constexpr const char* APPEAR_EFFECT = "NewOrn";
    static constexpr float APPEAR_EFFECT_SECONDS = 1.5f;

    void Init();
    void Clear();
    void InitData();

    // The ornament of a slot key; a bad world or key logs an error and gives nullptr.
    UpgradeData* GetOrnamentDataByName(int mapId, const std::string& name) const;
    // The same item by slot position, without comparing keys (the park asks it every frame); a
    // bad world or slot logs an error and gives nullptr.
    UpgradeData* GetOrnamentDataBySlot(int mapId, int slot) const;
    const UpgradeList& GetUpgradeData(int mapId) const;
    int GetUpgradeCount(int mapId) const;
    bool HasSomeUpgrade(int mapId) const;
    // Every ornament of the world is at its maximum.
    bool IsAllUnlock(int mapId) const;

    // The decoration shown from that level on, or nullptr.
    Node* GetTree(int mapId, int level) const;
    Node* GetFlag(int mapId, int level) const;
    Node* GetStar(int mapId, int level) const;
    Node* GetBalloon(int mapId, int level) const;

    // Shows each world's decorations up to the ornament levels, after waiting `time` seconds.
    Routine Refresh(int mapId, float time);

private:
    static const MessageTable<OrnamentsMgr> messages;
    using Names = std::array<std::string, SLOT_COUNT>;
    void InitOneWorld(int i, const Names& objName, const Names& imgName);
    void ShowDecorations(int mapId);
    void PlayAppearEffect(const Node& decoration);
    static Routine RecycleAfter(Node* effect, float seconds);
    void OnUpgradeDataChange(const Payload& payload);
    static Node* DecorationOf(const std::vector<std::vector<Node*>>& lists, int mapId, int level);

    std::vector<UpgradeList> upgradeList;
    std::vector<std::vector<Node*>> treeList;
    std::vector<std::vector<Node*>> flagList;
    std::vector<std::vector<Node*>> starList;
    std::vector<std::vector<Node*>> balloonList;
};

}  // namespace sp
