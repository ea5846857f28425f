/*
 * Builds each world's facility upgrades and keeps the park scene in step with the purchased
 * levels. Init collects the scene nodes into lists indexed by world, registers the message
 * handlers and draws the loaded state once. From then on messages drive the changes: a seat
 * purchase redraws the slides, a new big level plays the station animation, a ticket office
 * upgrade uncovers doors, and OpenSlideDoor moves the slide door. Timed endings run as coroutines
 * on CoDelegator.
 */
#include "economy/FacilityMgr.h"

#include "core/CoDelegator.h"
#include "core/Util.h"
#include "economy/BaseData.h"
#include "economy/DataMgr.h"
#include "economy/MapMgr.h"
#include "economy/RewardMgr.h"
#include "economy/UnlockNotice.h"
#include "platform/log/Log.h"
#include "platform/look/Animator.h"
#include "platform/look/Renderer.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "tables/RefLanguage.h"

#include <fmt/format.h>

#include <iterator>

namespace sp {

namespace {

// One row becomes one UpgradeData per world in InitData; des is looked up through RefLanguage on
// the way, while name is passed unchanged.
struct FacilityRule {
    const char* key;
    UpgradeType type;
    const char* name;
    const char* des;
    int maxLevel;
    double baseCost;
    int unlockLevel;
    int levelInternal;
    float levelMul;
};

// In the order the facility window lists them.
constexpr FacilityRule FACILITIES[] = {
    {FacilityMgr::TICKET_STATION, UpgradeType::TicketStation, "Ticket Station", "Ticket Station Capacity +", 10,
     25000.0, 3, 2, 1.0f},
    {FacilityMgr::TICKET_OFFICE, UpgradeType::TicketOffice, "Ticket Office", "Ticket Office +", 2, 220000.0, 8, 8,
     0.3f},
    {FacilityMgr::QUEUE, UpgradeType::Queue, "Queue", "Queue +", 5, 50000.0, 3, 4, 1.8f},
};
constexpr int EARN = 1;
// Rings of this world do not drop at the slides' spray points.
constexpr int WORLD_WITHOUT_SPRAY = 1;
constexpr const char* SKIN = "skin";
constexpr const char* SPRAY = "spray_waterintopool";

Node* ParkNode(const std::string& path) {
    Node* parks = Scene::Get().Find("Parks");
    // A scene without the Parks root gives null without a warning; only a missing node below it is
    // logged.
    if (!parks) return nullptr;
    Node* node = parks->Find(path);
    if (!node) Log::Warning("can not find park node 'Parks/{}'", path);
    return node;
}

Animator* ParkAnimator(const std::string& path) {
    Node* node = ParkNode(path);
    if (!node) return nullptr;
    auto* animator = node->GetComponent<Animator>();
    if (!animator) Log::Warning("park node 'Parks/{}' has no animator", path);
    return animator;
}

// Searches depth first: a child is compared before its own subtree, and that subtree before the
// next sibling. The starting node itself is not compared.
Node* FindDescendant(const Node& node, const std::string& name) {
    for (const auto& child : node.Children()) {
        if (child->Name() == name) return child.get();
        if (Node* found = FindDescendant(*child, name)) return found;
    }
    return nullptr;
}

// Shows the model's skin `skin` alone; returns that skin's node, if the model has it.
Node* ShowOnlySkin(Node& model, int skin) {
    Node* skins = model.Find(SKIN);
    if (!skins) return nullptr;
    Node* shown = nullptr;
    // The loop does not stop at the match, since the remaining skins must be hidden too. An index
    // past the last skin hides them all and leaves shown null.
    for (int k = 0; k < static_cast<int>(skins->ChildCount()); ++k) {
        skins->Child(k)->SetActive(k == skin);
        if (k == skin) shown = skins->Child(k);
    }
    return shown;
}

}  // namespace

void FacilityMgr::Init() {
    // Refresh and RefreshTicketDoor read the lists filled here. DataMgr must already hold its
    // items, or the seats are null and the slides are left undrawn.
    InitData();
    InitMsg();
    for (int world = 0; world < static_cast<int>(upgradeList.size()); ++world) {
        if (const BaseData* seats = DataMgr::Instance().GetDatasFromScene(world).customersData)
            Refresh(*seats, false);
        RefreshTicketDoor(world);
    }
}

// The lists stay filled; InitData empties them at the next Init.
void FacilityMgr::Clear() { ClearMsg(); }

const MessageTable<FacilityMgr> FacilityMgr::messages{
    {SendType::UpgradeDataChange, &FacilityMgr::OnUpgradeDataChange},
    {SendType::DataInfoChange, &FacilityMgr::OnDataInfoChange},
    {SendType::DataInfoAttributeChange, &FacilityMgr::OnDataInfoAttributeChange},
    {SendType::OpenSlideDoor, &FacilityMgr::OnOpenSlideDoor},
};

void FacilityMgr::InitMsg() { messages.RegisterAll(this); }

void FacilityMgr::ClearMsg() { messages.UnregisterAll(this); }

// Each list gets exactly one entry per world, even when nodes are missing, so a world index fits
// all of them. A missing node shows up as a null pointer or an empty inner list.
void FacilityMgr::InitData() {
    upgradeList.clear();
    slideList.clear();
    waterList.clear();
    ticketDoorList.clear();
    anims.clear();
    stationAnimatorList.clear();
    slideLevel.clear();
    const int count = MapMgr::Instance().GetMapCount();
    for (int world = 0; world < count; ++world) {
        UpgradeList& items = upgradeList.emplace_back();
        for (const FacilityRule& rule : FACILITIES)
            items.emplace_back(rule.key, std::make_unique<UpgradeData>(
                                             world, rule.maxLevel, rule.type, rule.name, rule.baseCost, EARN,
                                             RefLanguage::GetValue(rule.des), "", rule.name, rule.unlockLevel,
                                             rule.levelInternal, rule.levelMul));

        // Park nodes count from 1: world 0 uses Park1/Slide.
        const int park = world + 1;
        std::vector<Node*>& slides = slideList.emplace_back();
        std::vector<Node*>& sprays = waterList.emplace_back();
        if (Node* slideRoot = ParkNode(fmt::format("Park{}/Slide", park))) {
            for (const auto& model : slideRoot->Children()) {
                slides.push_back(model.get());
                // A model without a spray node adds a null, which keeps the indices of sprays
                // equal to those of slides.
                if (world != WORLD_WITHOUT_SPRAY) sprays.push_back(FindDescendant(*model, SPRAY));
            }
        }
        const std::string building = fmt::format("Park{0}/park{0}/park/", park);
        // The null in slot 0 lets a cover's index equal the office value that removes it.
        ticketDoorList.push_back({nullptr, ParkNode(building + "pCube77"), ParkNode(building + "pCube76")});
        anims.push_back(ParkAnimator(fmt::format("Park{0}/park{0}/door", park)));
        stationAnimatorList.push_back(ParkAnimator(fmt::format("Park{0}/park{0}/slidestation{0}", park)));
        // Starts at the loaded big level, so only a later rise is announced as an unlock.
        slideLevel.push_back(GetSlideLevel(world));
    }
}

UpgradeData* FacilityMgr::GetFacilityDataByName(int mapId, const std::string& name) const {
    return UpgradeLists::Find(upgradeList, mapId, name);
}

UpgradeData* FacilityMgr::GetFacilityData(int mapId, UpgradeType type) const {
    if (!ValidWorld(mapId)) {
        Log::Error("can not find this mapId '{}'", mapId);
        return nullptr;
    }
    // Every world's list holds the facilities in the rules' order.
    const UpgradeList& items = upgradeList[static_cast<std::size_t>(mapId)];
    // Relies on the pairing of rule i with item i that InitData creates; a world list in another
    // order would return the wrong facility.
    for (std::size_t i = 0; i < std::size(FACILITIES) && i < items.size(); ++i)
        if (FACILITIES[i].type == type) return items[i].second.get();
    Log::Error("can not find this upgrade of type {}", static_cast<int>(type));
    return nullptr;
}

const UpgradeList& FacilityMgr::GetUpgradeData(int mapId) const { return UpgradeLists::OfWorld(upgradeList, mapId); }

int FacilityMgr::GetUpgradeCount(int mapId) const { return static_cast<int>(GetUpgradeData(mapId).size()); }

bool FacilityMgr::HasSomeUpgrade(int mapId) const { return UpgradeLists::AnyCanUpgrade(GetUpgradeData(mapId)); }

bool FacilityMgr::IsAllUnlock(int mapId) const { return UpgradeLists::AllAtMaxLevel(GetUpgradeData(mapId)); }

int FacilityMgr::GetSlideLevel(int mapId) const {
    const BaseData* seats = DataMgr::Instance().GetDatasFromScene(mapId).customersData;
    return seats ? seats->BigLevel() : 0;
}

// Null is a normal result: for a bad index, for a slide without a spray node, and for every slide
// of WORLD_WITHOUT_SPRAY, whose list stays empty.
Node* FacilityMgr::GetWaterTrans(int mapId, int index) const {
    if (!ValidWorld(mapId) || index < 0 || index >= static_cast<int>(waterList[mapId].size())) return nullptr;
    return waterList[mapId][index];
}

void FacilityMgr::RefreshTicketDoor(int mapId) {
    const UpgradeData* office = GetFacilityDataByName(mapId, TICKET_OFFICE);
    if (!office) return;
    const int open = office->GetLevelEarn();
    const auto& covers = ticketDoorList[mapId];
    // At 0 both covers are shown, at 1 only cover 2 remains, and at 2 both are hidden.
    for (int i = 0; i < static_cast<int>(covers.size()); ++i)
        if (covers[i]) covers[i]->SetActive(open < i);
}

// Sets the slide models from the level alone, so it can run at any time, at start as well as after
// a purchase. Level 8 is big level 2 with skin 0: only model 2 is shown. Level 5 is big level 1
// with skin 1: model 1 shows skin 1 beside model 0 in skin 3.
void FacilityMgr::Refresh(const BaseData& data, bool isHighLight) {
    const int world = data.SceneId();
    if (!ValidWorld(world)) return;
    const int big = data.BigLevel();
    const int skin = data.Level() % BaseData::PROMOTE;
    const auto& models = slideList[world];
    const int count = static_cast<int>(models.size());
    Node* newSkin = nullptr;
    if (big % 2 == 0) {
        // An even big level shows its model alone.
        for (int j = 0; j < count; ++j) {
            models[j]->SetActive(j == big);
            Node* shown = ShowOnlySkin(*models[j], skin);
            if (j == big) newSkin = shown;
        }
    } else {
        // An odd big level shows the new model beside the previous one in its last skin.
        for (int j = 0; j < count; ++j) {
            // The new model is switched on below, after the check that it exists.
            if (j == big) continue;
            models[j]->SetActive(j == big - 1);
        }
        if (big < count) {
            models[big]->SetActive(true);
            newSkin = ShowOnlySkin(*models[big], skin);
        }
        // Skin 3 is the last one a model reaches before the next big level begins.
        if (big - 1 >= 0 && big - 1 < count) ShowOnlySkin(*models[big - 1], BaseData::PROMOTE - 1);
    }
    // newSkin is null when the park has no model for this big level or the model lacks that skin,
    // and then nothing flashes.
    if (isHighLight && newSkin) HighLightTrack(newSkin, HIGHLIGHT_SECONDS);
}

void FacilityMgr::HighLightTrack(Node* go, float delay) {
    // The copy keeps go's local transform; under go's parent it covers go exactly.
    std::unique_ptr<Node> copy = go->Clone();
    copy->SetName(go->Name() + "(Clone)");
    copy->SetActive(true);
    // The copy becomes a sibling of the skins, so a ShowOnlySkin call during its lifetime walks
    // over it as well.
    Node* flash = go->Parent() ? go->Parent()->AdoptChild(std::move(copy)) : Scene::Get().AdoptRoot(std::move(copy));
    if (auto* renderer = flash->GetComponent<Renderer>()) renderer->SetMaterial(HIGHLIGHT_MATERIAL);
    auto* animator = Util::AddMissingComponent<Animator>(flash);
    animator->SetController(HIGHLIGHT_ANIMATION);
    animator->SetTrigger("Show");
    // The coroutine holds a NodeRef rather than the pointer, because the copy may be gone before
    // the delay ends.
    CoDelegator::Instance().Run(DestroyAfter(NodeRef(flash), delay));
}

Routine FacilityMgr::DestroyAfter(NodeRef node, float seconds) {
    co_await Seconds{seconds};
    if (Node* alive = node.Get()) alive->Destroy();
}

void FacilityMgr::OnUpgradeDataChange(const Payload& payload) {
    const UpgradeData* item = payload.Get<UpgradeData*>(0);
    if (item->Type() == UpgradeType::TicketOffice) RefreshTicketDoor(MapMgr::Instance().CurrentMapId());
}

void FacilityMgr::OnDataInfoChange(const Payload& payload) {
    const BaseData* item = payload.Get<BaseData*>(0);
    if (item->GetDataType() != DataType::Seats) return;
    Refresh(*item, true);
    const int world = item->SceneId();
    // Most purchases stop here: going from level 4 to 5 keeps big level 1, while 3 to 4 moves it
    // from 0 to 1 and is announced.
    if (!ValidWorld(world) || slideLevel[world] == GetSlideLevel(world)) return;
    slideLevel[world] = GetSlideLevel(world);
    UnlockNotice::Announce(UpgradeType::Slide, slideLevel[world]);
}

void FacilityMgr::OnDataInfoAttributeChange(const Payload& payload) {
    const BaseData* item = payload.Get<BaseData*>(0);
    if (item->GetDataType() != DataType::Seats) return;
    const int world = item->SceneId();
    if (!ValidWorld(world) || !stationAnimatorList[world]) return;
    // CloseAnimator leaves the node inactive after a show, so it is switched on before the trigger
    // is set.
    stationAnimatorList[world]->GetNode()->SetActive(true);
    stationAnimatorList[world]->SetTrigger("Show");
    CoDelegator::Instance().Run(CloseAnimator(world));
}

Routine FacilityMgr::CloseAnimator(int world) {
    co_await Seconds{STATION_SHOW_SECONDS};
    // world needs no range test here, because OnDataInfoAttributeChange made it before starting
    // the coroutine.
    if (Animator* station = stationAnimatorList[world]) station->GetNode()->SetActive(false);
}

void FacilityMgr::OnOpenSlideDoor(const Payload& payload) {
    const int world = payload.Get<int>(0);
    // Returns before the Stop below, so a message for another world leaves a pending close
    // running.
    if (world != MapMgr::Instance().CurrentMapId()) return;
    // An open that arrives while the door waits to close keeps it open.
    CoDelegator::Instance().Stop(coOpenDoor);
    coOpenDoor = {};
    if (payload.Get<bool>(1)) {
        if (ValidWorld(world) && anims[world]) anims[world]->SetTrigger("Open");
        return;
    }
    // The handle is kept so that the next message for the current world can stop this close; a
    // repeated close request therefore restarts the wait.
    coOpenDoor = CoDelegator::Instance().Run(CloseDoor(world));
}

Routine FacilityMgr::CloseDoor(int world) {
    // A Speed value of 2 halves the wait. It is read once, when the wait begins, so a later change
    // does not affect a close already pending.
    co_await Seconds{DOOR_CLOSE_SECONDS / static_cast<float>(RewardMgr::Instance().GetGlobalValue(RewardType::Speed))};
    if (ValidWorld(world) && anims[world]) anims[world]->SetTrigger("Close");
}

}  // namespace sp
