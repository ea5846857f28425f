/*
 * Builds four upgradable ornaments per world from fixed tables and shows or hides the park
 * decorations that match their levels. The item lists and the four decoration lists are filled
 * together, one entry per world in the same order, so a world index means the same in all of them.
 * Refreshes start either at start-up, for every world without delay, or from an upgrade message,
 * for the current world after a delay. Init has to build the data first, because every refresh
 * reads those lists.
 */
#include "economy/OrnamentsMgr.h"

#include "core/CoDelegator.h"
#include "core/ObjectPool.h"
#include "economy/MapMgr.h"
#include "platform/log/Log.h"
#include "platform/look/ParticleEffect.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "tables/RefLanguage.h"

#include <fmt/format.h>

namespace sp {

namespace {

// What each slot does; the same in every world.
struct SlotRule {
    const char* key;
    UpgradeType type;
    const char* des;
    int earn;
    int unlockLevel;
};

// A row's position has to equal its key and the slot constants in the header, since items are
// fetched both by key and by position. The type belongs to the slot, not the item: slot "1" is
// typed Flag in the first world too, where its item is named Star.
constexpr SlotRule SLOTS[OrnamentsMgr::SLOT_COUNT] = {
    {"0", UpgradeType::Tree, "Slide Speed +", 15, 3},
    {"1", UpgradeType::Flag, "Lift Speed +", 20, 4},
    {"2", UpgradeType::Star, "Sell Ticket Speed +", 25, 5},
    {"3", UpgradeType::Balloon, "Customers Frequency +", 100, 6},
};

constexpr int MAX_LEVEL = 3;
constexpr double BASE_COST = 1.0;
constexpr int LEVEL_INTERNAL = 5;
constexpr float LEVEL_MUL = 120000.0f;

// Per world: the item names (also the scene node names) and icon names of slots "0" to "3".
const std::array<std::string, OrnamentsMgr::SLOT_COUNT> NAMES[] = {
    {"Tree", "Star", "Balloon", "Pool Decoration"},   {"Tree", "Flag", "Flower", "Pool Decoration"},
    {"Tree", "Snowflake", "Candy", "Pool Decoration"}, {"Star", "Balloon", "Flag", "Pool Decoration"},
    {"Tree", "Floral", "Mushroom", "Pool Decoration"}, {"Tree", "Flag", "Cog", "Pool Decoration"},
    {"Tree", "Horseshoes", "Light", "Pool Decoration"},
};
// Rows pair with NAMES by world index, so both tables need the same number of rows.
const std::array<std::string, OrnamentsMgr::SLOT_COUNT> ICONS[] = {
    {"Tree", "Star", "Balloon", "Pool Decoration1"},   {"Tree", "Flag1", "Flower", "Pool Decoration2"},
    {"Tree", "Snowflake", "Candy", "Pool Decoration2"}, {"Star", "Balloon", "Flag2", "Pool Decoration2"},
    {"Tree", "Floral", "Mushroom", "Pool Decoration3"}, {"Tree", "Flag2", "Cog", "Pool Decoration4"},
    {"Tree", "Horseshoes", "light", "Pool Decoration1"},
};

// Returns borrowed pointers in child order, which later decides the level each node stands for. A
// missing node gives an empty list, so the caller still adds an entry for that world and the
// indices stay aligned.
std::vector<Node*> ChildrenOf(const std::string& path) {
    std::vector<Node*> nodes;
    Node* parks = Scene::Get().Find("Parks");
    if (!parks) return nodes;
    Node* parent = parks->Find(path);
    if (!parent) {
        Log::Warning("can not find park node 'Parks/{}'", path);
        return nodes;
    }
    for (const auto& child : parent->Children()) nodes.push_back(child.get());
    return nodes;
}

}  // namespace

const MessageTable<OrnamentsMgr> OrnamentsMgr::messages{
    {SendType::UpgradeDataChange, &OrnamentsMgr::OnUpgradeDataChange},
};

void OrnamentsMgr::Init() {
    InitData();
    messages.RegisterAll(this);
    for (int world = 0; world < static_cast<int>(upgradeList.size()); ++world)
        CoDelegator::Instance().Run(Refresh(world, 0.0f));
}

void OrnamentsMgr::Clear() { messages.UnregisterAll(this); }

void OrnamentsMgr::InitData() {
    upgradeList.clear();
    treeList.clear();
    flagList.clear();
    starList.clear();
    balloonList.clear();
    for (int world = 0; world < static_cast<int>(std::size(NAMES)); ++world)
        InitOneWorld(world, NAMES[world], ICONS[world]);
}

// Has to be called in world order, since i is stored in the items while their place in the lists
// comes from appending.
void OrnamentsMgr::InitOneWorld(int i, const Names& objName, const Names& imgName) {
    UpgradeList& items = upgradeList.emplace_back();
    for (int slot = 0; slot < SLOT_COUNT; ++slot) {
        const SlotRule& rule = SLOTS[slot];
        items.emplace_back(rule.key, std::make_unique<UpgradeData>(
                                         i, MAX_LEVEL, rule.type, objName[slot], BASE_COST, rule.earn,
                                         RefLanguage::GetValue(rule.des), "%", imgName[slot], rule.unlockLevel,
                                         LEVEL_INTERNAL, LEVEL_MUL));
    }
    // Park nodes are numbered from 1: world 0 takes its trees from "Park1/Tree".
    const std::string park = fmt::format("Park{}/", i + 1);
    treeList.push_back(ChildrenOf(park + objName[0]));
    flagList.push_back(ChildrenOf(park + objName[1]));
    starList.push_back(ChildrenOf(park + objName[2]));
    balloonList.push_back(ChildrenOf(park + objName[3]));
}

UpgradeData* OrnamentsMgr::GetOrnamentDataByName(int mapId, const std::string& name) const {
    return UpgradeLists::Find(upgradeList, mapId, name);
}

UpgradeData* OrnamentsMgr::GetOrnamentDataBySlot(int mapId, int slot) const {
    const UpgradeList& items = UpgradeLists::OfWorld(upgradeList, mapId);
    if (slot < 0 || slot >= static_cast<int>(items.size())) {
        // With an empty list the slot is not the cause of the failure, so it is not reported.
        if (!items.empty()) Log::Error("can not find this upgrade slot '{}'", slot);
        return nullptr;
    }
    return items[static_cast<std::size_t>(slot)].second.get();
}

const UpgradeList& OrnamentsMgr::GetUpgradeData(int mapId) const { return UpgradeLists::OfWorld(upgradeList, mapId); }

int OrnamentsMgr::GetUpgradeCount(int mapId) const { return static_cast<int>(GetUpgradeData(mapId).size()); }

bool OrnamentsMgr::HasSomeUpgrade(int mapId) const { return UpgradeLists::AnyCanUpgrade(GetUpgradeData(mapId)); }

bool OrnamentsMgr::IsAllUnlock(int mapId) const { return UpgradeLists::AllAtMaxLevel(GetUpgradeData(mapId)); }

// Levels count from 1, so level 2 gives the second node; level 0 or one beyond the list gives
// nullptr.
Node* OrnamentsMgr::DecorationOf(const std::vector<std::vector<Node*>>& lists, int mapId, int level) {
    if (mapId < 0 || mapId >= static_cast<int>(lists.size())) return nullptr;
    const auto& nodes = lists[mapId];
    if (level < 1 || level > static_cast<int>(nodes.size())) return nullptr;
    return nodes[level - 1];
}

Node* OrnamentsMgr::GetTree(int mapId, int level) const { return DecorationOf(treeList, mapId, level); }
Node* OrnamentsMgr::GetFlag(int mapId, int level) const { return DecorationOf(flagList, mapId, level); }
Node* OrnamentsMgr::GetStar(int mapId, int level) const { return DecorationOf(starList, mapId, level); }
Node* OrnamentsMgr::GetBalloon(int mapId, int level) const { return DecorationOf(balloonList, mapId, level); }

// The level is read after the wait, so two purchases in one world within the delay are both shown
// by the first refresh, and the second finds nothing new to mark with an effect.
Routine OrnamentsMgr::Refresh(int mapId, float time) {
    if (time > 0.0f) co_await Seconds{time};
    ShowDecorations(mapId);
}

void OrnamentsMgr::ShowDecorations(int mapId) {
    if (mapId < 0 || mapId >= static_cast<int>(upgradeList.size())) return;
    // Slot order of the park: tree, star, flag, balloon.
    const std::pair<const char*, const std::vector<Node*>*> slots[] = {
        {"0", &treeList[mapId]}, {"2", &starList[mapId]}, {"1", &flagList[mapId]}, {"3", &balloonList[mapId]}};
    for (const auto& [key, nodes] : slots) {
        const UpgradeData* item = GetOrnamentDataByName(mapId, key);
        if (!item) continue;
        const int level = item->level();
        // With level 2 and three nodes, the first two are shown and the third is hidden. The
        // effect plays only for a node that was inactive, so repeated refreshes do not replay it.
        for (int i = 0; i < static_cast<int>(nodes->size()); ++i) {
            Node* decoration = (*nodes)[i];
            if (i < level && !decoration->ActiveSelf()) {
                decoration->SetActive(true);
                PlayAppearEffect(*decoration);
            }
            decoration->SetActive(i < level);
        }
    }
}

void OrnamentsMgr::PlayAppearEffect(const Node& decoration) {
    Node* effect = ObjectPool::Instance().Get(EFFECT_GROUP, APPEAR_EFFECT, false);
    // Without a pooled effect the decoration still appears, only unmarked.
    if (!effect) return;
    effect->SetPosition(decoration.Position());
    if (auto* particles = effect->GetComponent<ParticleEffect>()) particles->Play();
    CoDelegator::Instance().Run(RecycleAfter(effect, APPEAR_EFFECT_SECONDS));
}

Routine OrnamentsMgr::RecycleAfter(Node* effect, float seconds) {
    co_await Seconds{seconds};
    ObjectPool::Instance().Recycle(effect);
}

void OrnamentsMgr::OnUpgradeDataChange(const Payload&) {
    // The world is fixed now, before the delay, so moving to another world meanwhile still
    // refreshes the one that was current when the message came.
    CoDelegator::Instance().Run(Refresh(MapMgr::Instance().CurrentMapId(), PURCHASE_DELAY));
}

}  // namespace sp
