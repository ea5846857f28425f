/*
 * Collects chairs, bars and counters from the scene, then keeps them in step with messages and
 * taps. BuildLift turns the children of a park's lift node into LiftViews and lists their
 * followers, which Update advances each frame. Taps start short routines that show a speed-up and
 * take it back, unless the Speed reward is running by then. The counters and ticket bars show the
 * world on screen, while station stops and re-spacing go by the world named in the message.
 * liftCount is shared by all worlds, so a lift must be built before the capacity of its chairs is
 * worked out.
 */
#include "park/LiftMgr.h"

#include "core/CoDelegator.h"
#include "core/Send.h"
#include "economy/BaseData.h"
#include "economy/DataMgr.h"
#include "economy/FacilityMgr.h"
#include "economy/MapMgr.h"
#include "economy/RewardMgr.h"
#include "economy/RewardType.h"
#include "economy/UnlockNotice.h"
#include "economy/UpgradeData.h"
#include "economy/UpgradeType.h"
#include "park/Customer.h"
#include "park/CustomerMgr.h"
#include "park/LiftView.h"
#include "park/ParkScene.h"
#include "platform/log/Log.h"
#include "platform/look/Camera.h"
#include "platform/look/ParticleEffect.h"
#include "platform/look/Raycast.h"
#include "platform/loop/Time.h"
#include "platform/motion/PathFollower.h"
#include "platform/scene/Node.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <fmt/format.h>

#include <cmath>
#include <string>

namespace sp {

namespace {
// The slide station stops the lift once it holds this many batches.
constexpr int STATION_BATCHES = 5;
// Shared by the faster chairs after a lift tap and the gate highlight after a slide tap.
constexpr float TAP_SECONDS = 2.0f;
constexpr float QUEUE_EFFECT_SECONDS = 1.0f;
constexpr float DELAY_SHOW_SECONDS = 0.2f;

bool SpeedBoostRuns() { return RewardMgr::Instance().IsRewardUp(RewardType::Speed); }
int CurrentMap() { return MapMgr::Instance().CurrentMapId(); }

void Show(Node* node, bool show) {
    if (node) node->SetActive(show);
}

// The fill of a bar's image, 0..1.
void Fill(Node* bar, float fill) {
    if (Image* image = bar ? bar->GetComponent<Image>() : nullptr) image->SetFillAmount(fill);
}

// Writes for example "3/8"; a counter missing from the scene is skipped.
void Count(Text* text, int value, int capacity) {
    if (text) text->SetText(fmt::format("{0}/{1}", value, capacity));
}
}  // namespace

// Handlers use the bars, chairs and levels, so InitMsg comes last.
void LiftMgr::Init() {
    Node* node = GetNode();
    for (int i = 0; i < QUEUE_BAR_COUNT; ++i) {
        imgQueue[static_cast<std::size_t>(i)] = node->Find(fmt::format("Queue{}/Bg/Filled", i));
        imgQueueSpeedUp[static_cast<std::size_t>(i)] = node->Find(fmt::format("Queue{}/Bg/Bg (2)", i));
    }
    imgGate = node->Find("Gate/Bg/Filled");
    imgGateSpeedUp = node->Find("Gate/Bg/Bg (2)");
    // The gate bar's parent is switched on once and stays on, while the parents of the queue bars
    // come and go with each ticket sale.
    if (imgGateSpeedUp && imgGateSpeedUp->Parent()) imgGateSpeedUp->Parent()->SetActive(true);
    fireworks.clear();
    if (Node* fireWork = node->Find("FireWork")) fireworks = fireWork->GetComponentsInChildren<ParticleEffect>(true);
    ShowSpeedUp(SpeedBoostRuns());
    Show(imgGateSpeedUp, SpeedBoostRuns());
    ShowFireworks(RewardMgr::Instance().IsRewardUp(RewardType::Exp));
    InitData();
    InitMsg();
}

void LiftMgr::Clear() { ClearMsg(); }

void LiftMgr::InitData() {
    enterRot = Vec3(0, 180, 0);
    const int count = MapMgr::Instance().GetMapCount();
    // Worlds that are still locked keep level 1, the same value GetMaxLiftCapacity gives when it
    // has no data.
    liftLevel.assign(static_cast<std::size_t>(count), 1);
    // Worlds are built in order up to the first locked one; later ones are added by
    // OnUnlockNewMap.
    for (int w = 0; w < count && MapMgr::Instance().IsMapUnLocked(w); ++w) {
        BuildLift(w);
        // Must follow BuildLift, which sets the liftCount that GetMaxLiftCapacity divides by.
        liftLevel[static_cast<std::size_t>(w)] = GetMaxLiftCapacity(w);
    }
    if (Node* person = ParkScene::FindObject("PersonCount")) tmPersonCount = person->GetComponent<Text>();
    if (Node* station = ParkScene::FindObject("StationCount")) tmStationCount = station->GetComponent<Text>();
    Count(tmPersonCount, 0, TicketStationCapacity(CurrentMap()));
    Count(tmStationCount, 0, StationSeats(CurrentMap()));
}

void LiftMgr::BuildLift(int mapId) {
    // The lookup creates the entry, so even a park without a lift node gets an empty list that
    // loops can walk.
    std::vector<LiftView*>& chairs = liftViewDic[mapId];
    chairs.clear();
    Node* lift = ParkScene::FindInParks(fmt::format("Park{}/Lift", mapId + 1));
    if (!lift) {
        Log::Warning("can not find park node 'Parks/Park{}/Lift'", mapId + 1);
        ListChairMoves();
        return;
    }
    // Set before the chairs are initialised, because each chair works out its share of the seats
    // from the total.
    liftCount = static_cast<int>(lift->ChildCount());
    const int seats = LiftSeats(mapId);
    for (std::size_t i = 0; i < lift->ChildCount(); ++i) {
        Node* chair = lift->Child(i);
        LiftView* view = chair->GetComponent<LiftView>();
        // An existing component is reused, so building the same lift again does not put a second
        // LiftView on the chair.
        if (!view) view = chair->AddComponent<LiftView>();
        view->Init(mapId, static_cast<int>(i), liftCount, seats);
        chairs.push_back(view);
    }
    // Has to come after the loop: LiftView::Init is what assigns the follower that is listed here.
    ListChairMoves();
}

void LiftMgr::ListChairMoves() {
    chairMoves.clear();
    for (const auto& [world, chairs] : liftViewDic)
        for (const LiftView* chair : chairs) chairMoves.push_back(chair->move);
}

// Registered and unregistered as one table, so a handler added here is covered by both InitMsg and
// ClearMsg.
const MessageTable<LiftMgr> LiftMgr::messages{
    {SendType::DataInfoChange, &LiftMgr::OnDataInfoChange},
    {SendType::UnlockNewMap, &LiftMgr::OnUnlockNewMap},
    {SendType::EntryCapacityChange, &LiftMgr::OnEntryCapacityChange},
    {SendType::BuyTicketProgress, &LiftMgr::OnBuyTicketProgress},
    {SendType::BuyTicketOver, &LiftMgr::OnBuyTicketOver},
    {SendType::MapChange, &LiftMgr::OnMapChange},
    {SendType::GlobalValueChange, &LiftMgr::OnGlobalValueChange},
    {SendType::UpgradeDataChange, &LiftMgr::OnUpgradeDataChange},
    {SendType::StationCapacityChange, &LiftMgr::OnStationCapacityChange},
    {SendType::GateSliderChange, &LiftMgr::OnGeteSliderChange},
    {SendType::JustLiftPosition, &LiftMgr::OnJustLiftPosition},
};

void LiftMgr::InitMsg() { messages.RegisterAll(this); }

void LiftMgr::ClearMsg() { messages.UnregisterAll(this); }

// LiftView::Init disables the followers' own updates, so the chairs move through this call;
// without it they would stand still.
void LiftMgr::Update() {
    const float deltaTime = Time::DeltaTime();
    for (PathFollower* chair : chairMoves) chair->Advance(deltaTime);
}

// Looks up without creating an entry. An unknown world or an id out of range gives null, which
// callers must expect.
LiftView* LiftMgr::GetLiftView(int mapId, int id) const {
    const auto found = liftViewDic.find(mapId);
    if (found == liftViewDic.end() || id < 0 || id >= static_cast<int>(found->second.size())) return nullptr;
    return found->second[static_cast<std::size_t>(id)];
}

// The attribute is a float, so it is rounded rather than cut: 5.9999 counts as 6. Without lift
// data the result is 0, which leaves every chair locked.
int LiftMgr::LiftSeats(int mapId) const {
    const BaseData* lift = DataMgr::Instance().GetDatasFromScene(mapId).liftData;
    return lift ? static_cast<int>(std::lround(lift->GetAttribute())) : 0;
}

int LiftMgr::StationSeats(int mapId) const { return CustomerMgr::Instance().GetSeats(mapId); }

// A fixed base plus what the ticket station's level adds; without station data only the base
// counts.
int LiftMgr::TicketStationCapacity(int mapId) const {
    const UpgradeData* station = FacilityMgr::Instance().GetFacilityData(mapId, UpgradeType::TicketStation);
    return (station ? station->GetLevelEarn() : 0) + CustomerMgr::liftCapacity;
}

// Seats of the fullest chair, which is the seat total divided by the chairs and rounded up. With 4
// chairs, 10 seats give 9 / 4 + 1 = 3 and 8 seats give 7 / 4 + 1 = 2. This matches the way
// LiftView::RefreshLevel spreads the seats.
int LiftMgr::GetMaxLiftCapacity(int mapId) const {
    const BaseData* lift = DataMgr::Instance().GetDatasFromScene(mapId).liftData;
    if (!lift || liftCount <= 0) return 1;
    return static_cast<int>(std::lround(lift->GetAttribute() - 1.0f)) / liftCount + 1;
}

// Covers the queue bars only; the gate highlight is switched separately because a slide tap lights
// it alone.
void LiftMgr::ShowSpeedUp(bool show) {
    for (Node* image : imgQueueSpeedUp) Show(image, show);
}

void LiftMgr::ShowFireworks(bool show) {
    for (ParticleEffect* effect : fireworks) {
        if (show) {
            // The node is activated before playing, since it may be inactive in the scene;
            // stopping leaves it active.
            effect->GetNode()->SetActive(true);
            effect->Play();
        } else {
            effect->Stop();
        }
    }
}

void LiftMgr::SetStationCount(int waiting) { Count(tmStationCount, waiting, StationSeats(CurrentMap())); }

// Taps ----------------------------------------------------------------------------------------

void LiftMgr::Click(const Vec3& screenPosition) {
    // Without a main camera there is nothing to cast the tap through, so it is dropped.
    const Camera* camera = Camera::Main();
    if (!camera) return;
    // The name of the node hit selects the action, so renaming one of these three areas in the
    // scene would silence its taps.
    const std::string hit = Raycast::HitName(*camera, screenPosition);
    const Vec3 position(screenPosition.x, screenPosition.y, 0);
    if (hit == "ClickArea") {
        OnClickLift();
        Send::SendMsg(SendType::ShowClickEffect, {position});
    } else if (hit == "QueueArea") {
        Send::SendMsg(SendType::ShowClickEffect, {position});
        OnClickQueue();
    } else if (hit == "SlideArea") {
        Send::SendMsg(SendType::ShowClickEffect, {position});
        OnClickSlide();
    }
}

void LiftMgr::OnClickLift() {
    // A new tap cancels the running countdown; otherwise the older routine would slow the chairs
    // down before the new tap's two seconds are over.
    if (coClickLift.Valid()) StopRoutine(coClickLift);
    coClickLift = StartRoutine(SpeedUp());
}

Routine LiftMgr::SpeedUp() {
    // While the reward runs, the chairs already have its speed and effects, and a tap must not
    // replace them.
    if (SpeedBoostRuns()) co_return;
    for (LiftView* chair : liftViewDic[CurrentMap()]) {
        chair->ShowSpeedUpEffect(true);
        chair->ChangeSpeed(TAP_LIFT_SPEED);
    }
    co_await Seconds{TAP_SECONDS};
    // Asked again because the reward may have started during the wait; slowing the chairs now
    // would undo it.
    if (SpeedBoostRuns()) co_return;
    for (LiftView* chair : liftViewDic[CurrentMap()]) {
        chair->ShowSpeedUpEffect(false);
        chair->ChangeSpeed(LIFT_SPEED);
    }
}

void LiftMgr::OnClickQueue() {
    // Sent on every tap, even when the routine below ends at once because the reward runs.
    Send::SendMsg(SendType::ClickQueue);
    if (coClickQueue.Valid()) StopRoutine(coClickQueue);
    coClickQueue = StartRoutine(ShowQueueSpeedUpEffect());
}

Routine LiftMgr::ShowQueueSpeedUpEffect() {
    if (SpeedBoostRuns()) co_return;
    ShowSpeedUp(true);
    co_await Seconds{QUEUE_EFFECT_SECONDS};
    // Leaves the highlight on if the reward started meanwhile, as it then belongs to the reward.
    if (!SpeedBoostRuns()) ShowSpeedUp(false);
}

void LiftMgr::OnClickSlide() {
    Send::SendMsg(SendType::ClickSlide);
    if (coClickSlide.Valid()) StopRoutine(coClickSlide);
    coClickSlide = StartRoutine(ShowSlideSpeedUpEffect());
}

// Same pattern as the queue highlight, but for the gate bar and with the longer tap time.
Routine LiftMgr::ShowSlideSpeedUpEffect() {
    if (SpeedBoostRuns()) co_return;
    Show(imgGateSpeedUp, true);
    co_await Seconds{TAP_SECONDS};
    if (!SpeedBoostRuns()) Show(imgGateSpeedUp, false);
}

// Message handlers ----------------------------------------------------------------------------

void LiftMgr::OnDataInfoChange(const Payload& payload) {
    const BaseData* item = payload.Get<BaseData*>(0);
    switch (item->GetDataType()) {
        case DataType::Seats:
            // More seats raise the capacity half of the counter, so it is written again with the
            // unchanged number of waiting visitors.
            SetStationCount(CustomerMgr::Instance().GetReadToSlideCount(CurrentMap()));
            break;
        case DataType::Lifts: {
            const int w = item->SceneId();
            const int seats = static_cast<int>(std::lround(item->GetAttribute()));
            for (LiftView* chair : liftViewDic[w]) chair->RefreshLevel(seats);
            // Announced only when the fullest chair grows. With 4 chairs, going from 8 to 9 seats
            // raises the level from 2 to 3, while going from 9 to 10 keeps it at 3. The range
            // check covers worlds outside liftLevel.
            if (w >= 0 && w < static_cast<int>(liftLevel.size()) &&
                liftLevel[static_cast<std::size_t>(w)] != GetMaxLiftCapacity(w)) {
                liftLevel[static_cast<std::size_t>(w)] = GetMaxLiftCapacity(w);
                UnlockNotice::Announce(UpgradeType::Lift, liftLevel[static_cast<std::size_t>(w)]);
            }
            // RefreshLevel may have switched to another chair model and played its upgrade effect,
            // so the speed effects are set again a moment later.
            CoDelegator::Instance().Run(DelayShow());
            break;
        }
        case DataType::Price:
            break;
    }
}

Routine LiftMgr::DelayShow() {
    co_await Seconds{DELAY_SHOW_SECONDS};
    for (LiftView* chair : liftViewDic[CurrentMap()]) chair->ShowSpeedUpEffect(SpeedBoostRuns());
}

void LiftMgr::OnUnlockNewMap(const Payload& payload) {
    const int mapId = payload.Get<int>(0);
    // BuildLift overwrites the shared liftCount; putting the old value back keeps
    // GetMaxLiftCapacity dividing by the same number as before.
    const int keptCount = liftCount;
    BuildLift(mapId);
    liftCount = keptCount;
}

void LiftMgr::OnEntryCapacityChange(const Payload& payload) {
    // Payload is world, then count. Counts of other worlds are ignored, because the text shows the
    // world on screen.
    if (payload.Get<int>(0) != CurrentMap()) return;
    Count(tmPersonCount, payload.Get<int>(1), TicketStationCapacity(CurrentMap()));
}

void LiftMgr::OnBuyTicketProgress(const Payload& payload) {
    if (payload.Get<int>(0) != CurrentMap()) return;
    const int entry = payload.Get<int>(1);
    // The entry indexes a fixed array of three bars, so anything outside 0..2 is logged and
    // dropped.
    if (entry < 0 || entry >= QUEUE_BAR_COUNT) {
        Log::Error("no entry: {}", entry);
        return;
    }
    const auto i = static_cast<std::size_t>(entry);
    // The end of the previous sale hid the whole bar, so the first progress of the next one brings
    // it back.
    if (imgQueue[i] && imgQueue[i]->Parent() && !imgQueue[i]->Parent()->ActiveSelf()) imgQueue[i]->Parent()->SetActive(true);
    Fill(imgQueue[i], payload.Get<float>(2));
}

void LiftMgr::OnBuyTicketOver(const Payload& payload) {
    const Customer* customer = payload.Get<Customer*>(0);
    if (customer->mapId != CurrentMap()) return;
    if (customer->entryIndex < 0 || customer->entryIndex >= QUEUE_BAR_COUNT) {
        Log::Error("no entry: {}", customer->entryIndex);
        return;
    }
    // Hides the parent, which takes the frame and the highlight away together with the fill.
    Node* bar = imgQueue[static_cast<std::size_t>(customer->entryIndex)];
    if (bar && bar->Parent()) bar->Parent()->SetActive(false);
}

void LiftMgr::OnGeteSliderChange(const Payload& payload) { Fill(imgGate, payload.Get<float>(0)); }

void LiftMgr::OnMapChange(const Payload& /*payload*/) {
    // Every world's chairs are told, since the one leaving the screen and the one entering it both
    // change how they are placed.
    for (auto& [world, chairs] : liftViewDic)
        for (LiftView* chair : chairs) chair->FollowWorldOnScreen(CurrentMap());
    // The fills belong to sales in the world just left; the new world's next progress message
    // shows its bars again.
    for (Node* bar : imgQueue)
        if (bar && bar->Parent()) bar->Parent()->SetActive(false);
    // Clears a highlight that a queue tap may have left on.
    if (!SpeedBoostRuns()) ShowSpeedUp(false);
    for (LiftView* chair : liftViewDic[CurrentMap()]) chair->ShowSpeedUpEffect(SpeedBoostRuns());
}

void LiftMgr::OnGlobalValueChange(const Payload& payload) {
    const RewardType type = payload.Get<RewardType>(0);
    if (type == RewardType::Speed) {
        // The reward applies to all worlds, so hidden chairs change speed as well.
        for (auto& [world, chairs] : liftViewDic)
            for (LiftView* chair : chairs) chair->OnGlobalSpeedChange();
        ShowSpeedUp(SpeedBoostRuns());
        Show(imgGateSpeedUp, SpeedBoostRuns());
    } else if (type == RewardType::Exp) {
        ShowFireworks(RewardMgr::Instance().IsRewardUp(RewardType::Exp));
    }
}

void LiftMgr::OnUpgradeDataChange(const Payload& payload) {
    const UpgradeData* item = payload.Get<UpgradeData*>(0);
    if (item->Type() == UpgradeType::TicketStation) {
        Count(tmPersonCount, CustomerMgr::Instance().GetCheckStationCount(CurrentMap()), TicketStationCapacity(CurrentMap()));
    } else if (item->Type() == UpgradeType::Flag) {
        // A global value of 2 gives 2 * 7.5 = 15; ChangeSpeed multiplies the flag's own factor on
        // top, so it is not included here.
        const float speed = static_cast<float>(RewardMgr::Instance().GetGlobalValue(RewardType::Speed)) * LIFT_SPEED;
        for (LiftView* chair : liftViewDic[CurrentMap()]) chair->ChangeSpeed(speed);
        SetStationCount(CustomerMgr::Instance().GetReadToSlideCount(CurrentMap()));
    }
}

void LiftMgr::OnStationCapacityChange(const Payload& payload) {
    const int mapId = payload.Get<int>(0);
    const int waiting = payload.Get<int>(1);
    // With 4 seats per batch the limit is 5 * 4 = 20: at 19 waiting the chairs run, at 20 they
    // pause until visitors leave the station.
    const bool moving = waiting < STATION_BATCHES * StationSeats(mapId);
    for (LiftView* chair : liftViewDic[mapId]) chair->SetMove(moving);
    if (mapId == CurrentMap()) SetStationCount(waiting);
}

void LiftMgr::OnJustLiftPosition(const Payload& payload) {
    // Chair 0 asks for this through a message, and every chair of that world, itself included,
    // returns to its start point.
    for (LiftView* chair : liftViewDic[payload.Get<int>(0)]) chair->JustLiftPosition();
}

}  // namespace sp
