/*
 * Takes the visitors of the open worlds from spawning to recycling. A visitor stays in customerDic
 * for the whole trip and moves through lists that match its stage: queue, ready to buy, buying,
 * lift, slide station, sliding. Update steps the visitors, then the spawn timers, then the slide
 * timers; messages from states, chairs and upgrades cause the other moves. A move changes the list
 * and the visitor's state together, so both must stay in step. Visitors and views are pooled
 * apart, which lets the views follow the world on screen. Init has to run before Update, as it
 * sizes the per-world tables.
 */
#include "park/CustomerMgr.h"

#include "core/CoDelegator.h"
#include "core/ObjectPool.h"
#include "core/Send.h"
#include "core/ToolMgr.h"
#include "economy/BaseData.h"
#include "economy/CurrencyMgr.h"
#include "economy/DataMgr.h"
#include "economy/FacilityMgr.h"
#include "economy/MapMgr.h"
#include "economy/OrnamentsMgr.h"
#include "economy/RewardMgr.h"
#include "economy/RewardType.h"
#include "economy/RoleInfo.h"
#include "economy/RoleMgr.h"
#include "economy/UpgradeData.h"
#include "park/BuyTicketState.h"
#include "park/Customer.h"
#include "park/CustomerView.h"
#include "park/EventId.h"
#include "park/LiftMgr.h"
#include "park/LiftUpState.h"
#include "park/LiftView.h"
#include "park/RingView.h"
#include "park/SlidingDownState.h"
#include "platform/loop/Time.h"
#include "platform/scene/Node.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace sp {

namespace {
constexpr std::size_t LIST_CAPACITY = 50;
constexpr std::size_t VIEW_CAPACITY = 50;
// Start values that make the first spawn and the first slide batch of a world come at once.
constexpr float FIRST_FRAME_TIMER = 100.0f;
// The pool's names of a slide ring, built once: rings are taken several times a second.
const std::string RING_FOLDER;
const std::string RING_TEMPLATE = "ring";

// Gives level times the amount per level, not the bare level: level 3 at 2 per level counts as 6.
// A missing facility counts as 0.
int FacilityLevel(int mapId, UpgradeType facility) {
    const UpgradeData* item = FacilityMgr::Instance().GetFacilityData(mapId, facility);
    return item ? item->GetLevelEarn() : 0;
}

// Ornament slots: "0" slide speed, "3" visitor frequency.
float OrnamentEarn(int mapId, int slot) {
    const UpgradeData* item = OrnamentsMgr::Instance().GetOrnamentDataBySlot(mapId, slot);
    return item ? item->GetEarn() : 1.0f;
}

bool RewardUp(RewardType type) { return RewardMgr::Instance().IsRewardUp(type); }
int CurrentMap() { return MapMgr::Instance().CurrentMapId(); }

// Erases the first match and keeps the order of the rest, on which queue places and boarding
// depend. The result is false when the visitor was not in the list.
template <typename List>
bool Remove(List& list, Customer* customer) {
    const auto it = std::find(list.begin(), list.end(), customer);
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

// Fires a visitor event at a visitor whose machine runs; the seeded station visitors wait unstarted.
void Fire(Customer* customer, int eventId) {
    if (customer->fsm->IsRunning()) customer->fsm->FireEvent(customer, eventId, {});
}
}  // namespace

CustomerMgr::CustomerMgr() = default;
CustomerMgr::~CustomerMgr() = default;

int CustomerMgr::WorldCount() const { return MapMgr::Instance().GetMapCount(); }

void CustomerMgr::Init() {
    // The data comes first, so the lists that the message handlers use exist before a message can
    // reach them.
    InitData();
    InitMsg();
}

void CustomerMgr::Clear() { ClearMsg(); }

// Makes the lists of a world, or empties those it has. Visitors in them would be lost from view of
// the manager, so OnUnlockNewMap calls this only for a world without lists.
void CustomerMgr::CreateWorldLists(int mapId) {
    auto reserved = [] {
        CustomerList list;
        list.reserve(LIST_CAPACITY);
        return list;
    };
    customerDic[mapId] = reserved();
    auto& queues = queueDic[mapId];
    for (auto& queue : queues) queue = reserved();
    buyTicketStateDic[mapId] = reserved();
    liftStateDic[mapId] = reserved();
    slidingDownStateDic[mapId] = reserved();
    const auto world = static_cast<std::size_t>(mapId);
    if (world >= sliderStates.size()) sliderStates.resize(world + 1);
    sliderStates[world].clear();
    sliderStates[world].reserve(LIST_CAPACITY);
    if (world >= buyersOf.size()) buyersOf.resize(world + 1);
    // StepVisitors reads the buyers through this pointer each frame instead of searching the map,
    // so the list must stay at this address.
    buyersOf[world] = &buyTicketStateDic[mapId];
    inSlideStation[mapId] = reserved();
    readyToSlideDown[mapId].clear();
}

void CustomerMgr::InitData() {
    // A speed boost carried over from the last run speeds the park up from the first frame.
    const auto speed = static_cast<float>(RewardMgr::Instance().GetGlobalValue(RewardType::Speed));
    slideSpeedAdd = speed;
    queueSpeedUp = speed;
    const int count = WorldCount();
    slideLevel.assign(static_cast<std::size_t>(count), 0);
    slideDownTime.assign(static_cast<std::size_t>(count), 0.0f);
    slideDownTimer.assign(static_cast<std::size_t>(count), 0.0f);
    timer.assign(static_cast<std::size_t>(count), 0.0f);
    slideSpeeds.assign(static_cast<std::size_t>(count), SlideSpeeds{});
    visitorsPaid.assign(static_cast<std::size_t>(count), 0);
    goldEarned.assign(static_cast<std::size_t>(count), 0.0);
    buyersInStep.reserve(LIST_CAPACITY);
    sliderStates.resize(static_cast<std::size_t>(count));
    // The loop ends at the first locked world, so lists exist for an unbroken run of worlds from
    // 0. Later worlds get theirs from OnUnlockNewMap.
    for (int w = 0; w < count && MapMgr::Instance().IsMapUnLocked(w); ++w) {
        CreateWorldLists(w);
        slideLevel[static_cast<std::size_t>(w)] = FacilityMgr::Instance().GetSlideLevel(w);
    }
    timers.assign(static_cast<std::size_t>(count), 0.0f);
    // Locked worlds are prepared too: one that is unlocked later finds its timers full and its
    // slide interval worked out.
    for (int w = 0; w < count; ++w) {
        readyToBuyDic[w].clear();
        timers[static_cast<std::size_t>(w)] = FIRST_FRAME_TIMER;
        slideDownTimer[static_cast<std::size_t>(w)] = FIRST_FRAME_TIMER;
        RefreshSlideDownTime(w);
    }
    CustomerView::PrepareEffects();
    // Only the world on screen starts with visitors; the other open worlds fill up through the
    // spawn timers in Update.
    AddRandomCustom(CurrentMap());
}

const MessageTable<CustomerMgr> CustomerMgr::messages{
    {SendType::MapChange, &CustomerMgr::OnMapChange},
    {SendType::LiftArriveBottom, &CustomerMgr::OnLiftArriveBottom},
    {SendType::LiftArriveTop, &CustomerMgr::OnLiftArriveTop},
    {SendType::SlideDownOver, &CustomerMgr::OnSlideDownOver},
    {SendType::UnlockNewMap, &CustomerMgr::OnUnlockNewMap},
    {SendType::BuyTicketOver, &CustomerMgr::OnBuyTicketOver},
    {SendType::UpgradeDataChange, &CustomerMgr::OnUpgradeDataChange},
    {SendType::DropWater, &CustomerMgr::OnDropWater},
    {SendType::ClickQueue, &CustomerMgr::OnClickQueue},
    {SendType::ClickSlide, &CustomerMgr::OnClickSlide},
    {SendType::DataInfoChange, &CustomerMgr::OnDataInfoChange},
    {SendType::GlobalValueChange, &CustomerMgr::OnGlobalValueChange},
};

void CustomerMgr::InitMsg() { messages.RegisterAll(this); }

void CustomerMgr::ClearMsg() { messages.UnregisterAll(this); }

void CustomerMgr::Update() {
    const float deltaTime = Time::DeltaTime();
    for (const auto& [world, list] : customerDic) StepVisitors(world);

    // The worlds up to the first locked one run; none is bought during the visitors' frame.
    const int count = WorldCount();
    const MapMgr& maps = MapMgr::Instance();
    int open = 0;
    while (open < count && maps.IsMapUnLocked(open)) ++open;
    const int current = CurrentMap();
    // Every world spawns at the rate the balloon of the world on screen sets.
    const float spawnRate = OrnamentEarn(current, OrnamentsMgr::FREQUENCY_SLOT) * queueSpeedUp;
    for (int w = 0; w < open; ++w) {
        float& spawn = timers[static_cast<std::size_t>(w)];
        spawn += deltaTime * spawnRate;
        // The timer restarts from zero without its remainder, so a world gains at most one visitor
        // a frame, however long the frame was. When the queues are full, AddCustom adds nobody and
        // the interval simply runs again.
        if (spawn > addCustomTime) {
            spawn = 0;
            AddCustom(w);
        }
    }

    for (int w = 0; w < open; ++w) {
        const auto i = static_cast<std::size_t>(w);
        slideDownTimer[i] += deltaTime * slideSpeedAdd;
        // Sent before the reset below, so in the frame that starts a batch the ratio is above 1.
        if (w == current) Send::SendMsg(SendType::GateSliderChange, {slideDownTimer[i] / slideDownTime[i]});
        if (slideDownTimer[i] > slideDownTime[i]) {
            slideDownTimer[i] = 0;
            // The batch runs on over later frames while this timer already counts towards the next
            // one.
            StartRoutine(SlideDown(w));
        }
    }
}

void CustomerMgr::StepVisitors(int mapId) {
    // Only buyers and sliders have work of their own each frame: walkers in the queues and to the
    // lift wait on their paths, and riders go with their chairs. Buyers go in the order they came
    // into the park, as they stand in the world's list: two that finish in one frame board the
    // lift in that order. A buyer that finishes leaves its list, so the step works on a copy.
    const CustomerList& buying = *buyersOf[static_cast<std::size_t>(mapId)];
    // A lone buyer needs neither copy nor sorting: nothing reads the list after its update, which
    // may take the buyer out of it.
    if (buying.size() == 1) {
        buying.front()->fsm->Update();
    } else if (!buying.empty()) {
        buyersInStep.assign(buying.begin(), buying.end());
        std::sort(buyersInStep.begin(), buyersInStep.end(),
                  [](const Customer* a, const Customer* b) { return a->arrival < b->arrival; });
        for (Customer* buyer : buyersInStep) buyer->fsm->Update();
    }
    // Every listed slider's machine is in its slide state, the one state it updates.
    for (SlidingDownState* slider : sliderStates[static_cast<std::size_t>(mapId)]) slider->OnUpdate(*slider->fsm);
    // Where a rider sits is only ever seen: the riders of the other worlds are seated when their
    // world comes on screen.
    if (mapId == CurrentMap()) SeatRiders(mapId);
}

// Puts each rider at the present position of its chair plus the rider's own seat offset. A world
// without chairs is left alone.
void CustomerMgr::SeatRiders(int mapId) {
    const auto chairs = LiftMgr::Instance().liftViewDic.find(mapId);
    if (chairs == LiftMgr::Instance().liftViewDic.end()) return;
    for (const LiftView* chair : chairs->second) {
        if (chair->inLiftCustomer.empty()) continue;
        const Vec3 seats = chair->GetNode()->Position();
        for (Customer* rider : chair->inLiftCustomer) rider->UpdatePositionInLift(seats);
    }
}

// Spawning and queues ---------------------------------------------------------------------------

void CustomerMgr::AddRandomCustom(int mapId) {
    // The lists below are reached with [], which would create entries for a world that has none,
    // so such a world is turned away here.
    if (!HasLists(mapId)) return;
    for (int place = 0; place < STATION_SEED_COUNT; ++place) {
        Customer* customer = GetCustomer(mapId, place, 0, GetNode(), outLiftPos);
        if (CustomerView* view = GetCustomerView()) customer->SetCustomerView(view);
        // These visitors wait out of sight in the slide station; SlideDown shows each one when it
        // gets a ring.
        customer->SetActive(false);
        inSlideStation[mapId].push_back(customer);
        customer->ShowMap(RoleMgr::Instance().GetRandomRoleInfo());
    }
    // A ticket office count of 2 asks for 2 * 5 + 5 = 15 visitors. AddCustom turns away those for
    // whom the queues have no room.
    const int queued = FacilityLevel(mapId, UpgradeType::TicketOffice) * 5 + 5;
    for (int i = 0; i < queued; ++i) AddCustom(mapId);
    for (auto& queue : queueDic[mapId])
        for (Customer* customer : queue) Fire(customer, EventId::GererateRandomCustomer);
}

void CustomerMgr::AddCustom(int mapId) {
    int place = -1;
    const int entry = GetEntryIndex(mapId, place);
    if (entry == -1) return;
    Customer* customer = GetCustomer(mapId, place, entry, GetNode(), spawnPos);
    // In a hidden world the visitor gets no view; the calls below then only store its role for the
    // day it is shown.
    if (mapId == CurrentMap())
        if (CustomerView* view = GetCustomerView()) customer->SetCustomerView(view);
    customer->ShowMap(RoleMgr::Instance().GetRandomRoleInfo());
    customer->ShowGoldenBody(RewardUp(RewardType::Earn));
    // GetEntryIndex gave the old queue size as the place, so appending here makes the list
    // position equal to queueIndex before the queue state starts.
    queueDic[mapId][static_cast<std::size_t>(entry)].push_back(customer);
    customer->EnterQueueState();
}

// Picks the shortest open queue and returns its entry, with the place at its end in queueIndex.
// Both are -1 when the world has no queues or no room.
int CustomerMgr::GetEntryIndex(int mapId, int& queueIndex) const {
    queueIndex = -1;
    const auto found = queueDic.find(mapId);
    if (found == queueDic.end()) return -1;
    const auto& queues = found->second;
    std::size_t total = 0;
    for (const auto& queue : queues) total += queue.size();
    const int office = FacilityLevel(mapId, UpgradeType::TicketOffice);
    const int length = FacilityLevel(mapId, UpgradeType::Queue) + quequeCapacity;
    // The limit covers all queues of the world together: an office count of 1 and a length of 6
    // allow (1 + 1) * 6 = 12 visitors.
    if (static_cast<int>(total) >= (office + 1) * length) return -1;
    int best = 0;
    // Ties go to the lower entry, since only a smaller size wins: sizes 3, 2, 2 give entry 1. The
    // QUEUE_COUNT test keeps a high office count inside the array.
    for (int e = 1; e <= office && e < QUEUE_COUNT; ++e)
        if (queues[static_cast<std::size_t>(e)].size() < queues[static_cast<std::size_t>(best)].size()) best = e;
    queueIndex = static_cast<int>(queues[static_cast<std::size_t>(best)].size());
    return best;
}

// Hands out the visitor that has been pooled longest, or makes one, and lists it in customerDic;
// putting it in the list of its stage is left to the caller. The parent matters only for a new
// visitor, as a pooled one keeps its node.
Customer* CustomerMgr::GetCustomer(int mapId, int queueIndex, int entryIndex, Node* parent, const Vec3& pos) {
    // After id 9999 the next is 0, so ids repeat over time. Order is therefore taken from arrival,
    // not from the id.
    customerIndex %= Customer::MAX_ID;
    Customer* customer = nullptr;
    if (customerPool.empty()) {
        customers.push_back(std::make_unique<Customer>(mapId, customerIndex, queueIndex, entryIndex, parent, pos));
        customer = customers.back().get();
    } else {
        customer = customerPool.front();
        customerPool.pop_front();
        customer->ReUse(mapId, customerIndex, queueIndex, entryIndex, pos);
        customer->SetActive(true);
        // The former ride may have left the node turned, and ReUse sets only its position.
        customer->goCustomPoint->SetRotation(Quat::Identity());
    }
    // Nobody sees a visitor of another world walk: its node is placed only when something looks.
    customer->move->SetDeferPlacement(mapId != CurrentMap());
    ++customerIndex;
    customer->arrival = arrivals++;
    customerDic[mapId].push_back(customer);
    return customer;
}

// Visitors wait here first come, first served. When there is no room now, a chair arriving at the
// bottom or a TicketStation upgrade tries again.
void CustomerMgr::ReadyToBuy(Customer* customer) {
    readyToBuyDic[customer->mapId].push_back(customer);
    TryToBuyTicket(customer->mapId);
}

// Starts at most one purchase per call, for the visitor who has waited longest.
void CustomerMgr::TryToBuyTicket(int mapId) {
    auto& ready = readyToBuyDic[mapId];
    if (ready.empty()) return;
    // Buyers take up places as well, because each of them joins the lift group next: with a limit
    // of 5, three waiting and two buying hold back the next visitor.
    if (GetCheckStationCount(mapId) >= FacilityLevel(mapId, UpgradeType::TicketStation) + liftCapacity) return;
    Customer* customer = ready.front();
    ready.pop_front();
    // The visitor also stays in its queue while it buys, so those behind keep their places;
    // OnBuyTicketOver takes it out of both lists.
    buyTicketStateDic[mapId].push_back(customer);
    customer->ChangeState<BuyTicketState>();
}

// Counts buyers plus those bound for the lift but not yet seated. A seated rider frees its place
// at once, although it stays in liftStateDic until the chair is at the top.
int CustomerMgr::GetCheckStationCount(int mapId) const {
    int count = 0;
    if (const auto lift = liftStateDic.find(mapId); lift != liftStateDic.end())
        for (const Customer* customer : lift->second)
            if (!customer->isInLift) ++count;
    if (const auto buying = buyTicketStateDic.find(mapId); buying != buyTicketStateDic.end())
        count += static_cast<int>(buying->second.size());
    return count;
}

// Leaves out the buyers, unlike GetCheckStationCount, so the two figures differ while somebody is
// at a ticket window.
void CustomerMgr::SendLiftCountChange(int mapId) const {
    int count = 0;
    if (const auto lift = liftStateDic.find(mapId); lift != liftStateDic.end())
        for (const Customer* customer : lift->second)
            if (!customer->isInLift) ++count;
    Send::SendMsg(SendType::EntryCapacityChange, {mapId, count});
}

int CustomerMgr::GetReadToSlideCount(int mapId) const {
    const auto found = inSlideStation.find(mapId);
    return found == inSlideStation.end() ? 0 : static_cast<int>(found->second.size());
}

// Views and pooling -----------------------------------------------------------------------------

CustomerView* CustomerMgr::GetCustomerView() {
    // Views given back are used first, oldest first. Only an empty list asks the object pool, and
    // when that has no node the null goes to the caller, which leaves its visitor without a view.
    if (customerViewList.empty()) {
        Node* node = ObjectPool::Instance().Get("", "Custom", GetNode(), true);
        if (!node) return nullptr;
        CustomerView* view = node->GetComponent<CustomerView>();
        if (!view) view = node->AddComponent<CustomerView>();
        view->id = static_cast<int>(customerViewList.size());
        view->SetActive(true);
        return view;
    }
    CustomerView* view = customerViewList.front();
    view->Reset();
    view->SetActive(true);
    customerViewList.pop_front();
    return view;
}

// The view is kept in this manager's own list and does not return to ObjectPool.
void CustomerMgr::RecycleCustomerView(CustomerView* view) {
    view->SetActive(false);
    customerViewList.push_back(view);
}

// The caller has already taken the visitor out of the list of its stage, as OnSlideDownOver does;
// here it leaves only customerDic. Pooling comes last, since GetCustomer may hand the visitor out
// from then on.
void CustomerMgr::Recycle(Customer* customer) {
    Remove(customerDic[customer->mapId], customer);
    customer->RecycleView();
    customerPool.push_back(customer);
}

// Works in two passes: views are first collected from the visitors of all worlds, so that the
// second pass can lend them to the world now shown before new ones are made.
void CustomerMgr::RefreshView(int mapId) {
    for (auto& [world, list] : customerDic)
        for (Customer* customer : list) {
            // Visitors of the shown world must have their nodes placed as they walk; those of the
            // others go back to deferred placement.
            customer->move->SetDeferPlacement(world != mapId);
            customer->goCustomPoint->SetRotation(Quat::Identity());
            customer->RecycleView();
        }
    const auto found = customerDic.find(mapId);
    if (found == customerDic.end()) return;
    const bool golden = RewardUp(RewardType::Earn);
    for (Customer* customer : found->second) {
        if (CustomerView* view = GetCustomerView()) customer->SetCustomerView(view);
        customer->ShowGoldenBody(golden);
        customer->ShowMap(customer->GetRoleInfo());
        // The new view starts from its reset look, so the running state is asked to set the right
        // animation, as BuyTicketState does with PlayIdle.
        Fire(customer, EventId::RefreshCustomView);
    }
}

// Speeds ------------------------------------------------------------------------------------------

float CustomerMgr::GetWalkSpeed(int /*mapId*/) const { return walkSpeed; }
// Works out both slide speeds afresh and stores them with the levels version they were made from.
// A world outside the table uses a spare entry, because the returned reference must point at
// something that outlives the call.
const CustomerMgr::SlideSpeeds& CustomerMgr::WorkOutSlideSpeeds(int mapId) const {
    const bool listed = mapId >= 0 && mapId < static_cast<int>(slideSpeeds.size());
    SlideSpeeds& speeds = listed ? slideSpeeds[static_cast<std::size_t>(mapId)] : unlistedWorldSpeeds;
    const float earn = OrnamentEarn(mapId, OrnamentsMgr::SLIDE_SPEED_SLOT);
    speeds = SlideSpeeds{UpgradeData::LevelsVersion(), slideSpeed * earn, slideMaxSpeed * earn};
    return speeds;
}
float CustomerMgr::GetSwimmingSpeed(int /*mapId*/) const { return swimmingSpeed; }
float CustomerMgr::GetFallSpeed(int /*mapId*/) const { return fallSpeed; }
float CustomerMgr::GetInWaterSpeed(int /*mapId*/) const { return inWaterSpeed; }

// Slide dispatch ----------------------------------------------------------------------------------

void CustomerMgr::RefreshSlideDownTime(int mapId) {
    const auto i = static_cast<std::size_t>(mapId);
    // That is 22 ring spacings, plus one percent per slide level: level 50 gives 22 * 1.5 = 33
    // spacings between batches.
    slideDownTime[i] = slideDownInternal * 11.0f * 2.0f * (static_cast<float>(slideLevel[i]) * 0.01f + 1.0f);
}

// Rounds to the nearest whole number, so 3.9999 counts as 4 seats rather than 3. Missing data
// gives 0, and the batch then has no rings.
int CustomerMgr::GetSeats(int mapId) const {
    const BaseData* seats = DataMgr::Instance().GetDatasFromScene(mapId).customersData;
    return seats ? static_cast<int>(std::lround(seats->GetAttribute())) : 0;
}

// An even level sends each ring to the next number, so level 4 gives path 5. An odd level splits
// the batch: at level 3 with 5 seats, 5 / 2 is 2, so rings 0 and 1 take path 3 and rings 2 to 4
// take path 4.
int CustomerMgr::SlidePathNumber(int bigLevel, int ringIndex, int seats) {
    if (bigLevel % 2 == 0) return bigLevel + 1;
    return ringIndex < seats / 2 ? bigLevel : bigLevel + 1;
}

// Sends one batch down the slide of world w. The riders are taken from the station at the start,
// then one ring is released per spacing over many frames, with the door messages before the first
// ring and after the last wait.
Routine CustomerMgr::SlideDown(int w) {
    const int seats = GetSeats(w);
    // These references are used again after the waits below, so the map entries must stay in place
    // while the routine runs.
    auto& station = inSlideStation[w];
    auto& ready = readyToSlideDown[w];
    // With 8 seats and 3 visitors waiting, 3 are taken and rings 3 to 7 go down empty.
    const auto taken = static_cast<std::ptrdiff_t>(std::min<std::size_t>(static_cast<std::size_t>(seats), station.size()));
    ready.clear();
    ready.insert(ready.end(), station.begin(), station.begin() + taken);
    station.erase(station.begin(), station.begin() + taken);
    Send::SendMsg(SendType::StationCapacityChange, {w, static_cast<int>(station.size())});
    Send::SendMsg(SendType::OpenSlideDoor, {w, true});

    for (int i = 0; i < seats; ++i) {
        RingView* ring = nullptr;
        if (Node* node = ObjectPool::Instance().Get(RING_FOLDER, RING_TEMPLATE, GetNode(), false)) {
            ring = node->GetComponent<RingView>();
            if (!ring) ring = node->AddComponent<RingView>();
        }
        // Read again for each ring, so a big level gained during the batch counts for the rings
        // still to come, while the seat count stays as it was at the start.
        const BaseData* seatsItem = DataMgr::Instance().GetDatasFromScene(w).customersData;
        const int pathNumber = SlidePathNumber(seatsItem ? seatsItem->BigLevel() : 0, i, seats);
        // ready is tested before the rider is popped, so the flag tells whether this very ring
        // carries somebody.
        if (ring) ring->Init(w, i, pathNumber, !ready.empty());
        if (!ready.empty()) {
            Customer* rider = ready.front();
            ready.pop_front();
            rider->ShowSpeedUpInSlide(slideSpeedAdd > 1.0f);
            rider->ringView = ring;
            // From here on queueIndex holds the path number of the slide, no longer a place in a
            // queue.
            rider->queueIndex = pathNumber;
            if (ring) ring->SetCustomer(rider->goCustomPoint);
            rider->SetActive(true);
            rider->ShowGoldenBody(RewardUp(RewardType::Earn));
            // Called last, so ring and path number are already set when the slide state is
            // entered.
            AddSlider(w, rider);
        }
        float& spacing = timer[static_cast<std::size_t>(w)];
        // Waits at least one frame. slideSpeedAdd is read each time round, so a speed-up that
        // begins during the wait shortens the gap already running.
        while (true) {
            co_await NextFrame{};
            spacing += Time::DeltaTime() * slideSpeedAdd;
            if (spacing > slideDownInternal) break;
        }
        spacing = 0;
    }
    Send::SendMsg(SendType::OpenSlideDoor, {w, false});
}

// Visitor and state are appended to two lists that must keep the same order, because RemoveSlider
// finds the state by the visitor's index.
void CustomerMgr::AddSlider(int mapId, Customer* rider) {
    slidingDownStateDic[mapId].push_back(rider);
    rider->ChangeState<SlidingDownState>();
    sliderStates[static_cast<std::size_t>(mapId)].push_back(&rider->fsm->GetState<SlidingDownState>());
}

// Returns false for a visitor that is not sliding, so OnSlideDownOver does not recycle it a second
// time.
bool CustomerMgr::RemoveSlider(Customer* customer) {
    CustomerList& sliders = slidingDownStateDic[customer->mapId];
    const auto it = std::find(sliders.begin(), sliders.end(), customer);
    if (it == sliders.end()) return false;
    std::vector<SlidingDownState*>& states = sliderStates[static_cast<std::size_t>(customer->mapId)];
    // The index has to be taken before the erase below, which makes the iterator invalid.
    states.erase(states.begin() + (it - sliders.begin()));
    sliders.erase(it);
    return true;
}

// Message handlers ----------------------------------------------------------------------------

void CustomerMgr::OnMapChange(const Payload& payload) {
    const int mapId = payload.Get<int>(0);
    RefreshView(mapId);
    // Riders of a hidden world are not seated each frame, so they are put on their chairs now
    // instead of showing at old places until the next step.
    SeatRiders(mapId);
    SendLiftCountChange(CurrentMap());
    Send::SendMsg(SendType::StationCapacityChange, {mapId, GetReadToSlideCount(mapId)});
}

void CustomerMgr::OnLiftArriveBottom(const Payload& payload) {
    LiftView* chair = LiftMgr::Instance().GetLiftView(payload.Get<int>(0), payload.Get<int>(1));
    if (!chair || !chair->CanEnter()) return;
    const int w = chair->mapId;
    const bool golden = RewardUp(RewardType::Earn);
    // Boarding follows the order in which tickets were finished. A visitor still on its way is
    // passed over and does not hold up those behind it.
    for (Customer* customer : liftStateDic[w]) {
        // Asked again for each visitor, since the one before may have taken the last seat.
        if (!chair->CanEnter()) break;
        if (!customer->arriveLastWaypoint || customer->isInLift) continue;
        customer->SetActive(true);
        customer->ShowGoldenBody(golden);
        chair->EnterLift(customer);
        customer->PlayIdle();
    }
    SendLiftCountChange(w);
    // Boarding has freed places at the check station, so a waiting visitor may now start to buy.
    TryToBuyTicket(w);
}

void CustomerMgr::OnLiftArriveTop(const Payload& payload) {
    LiftView* chair = LiftMgr::Instance().GetLiftView(payload.Get<int>(0), payload.Get<int>(1));
    if (!chair) return;
    const int w = chair->mapId;
    for (Customer* rider : chair->inLiftCustomer) {
        rider->SetActive(false);
        inSlideStation[w].push_back(rider);
        // The loop walks the chair's own list, so removing from liftStateDic does not disturb it.
        // OutLift follows only when that list has been read to its end.
        Remove(liftStateDic[w], rider);
    }
    chair->OutLift();
    Send::SendMsg(SendType::StationCapacityChange, {w, GetReadToSlideCount(w)});
}

void CustomerMgr::OnSlideDownOver(const Payload& payload) {
    Customer* customer = payload.Get<Customer*>(0);
    if (RemoveSlider(customer)) Recycle(customer);
}

void CustomerMgr::OnUnlockNewMap(const Payload& payload) {
    const int mapId = payload.Get<int>(0);
    // A world that has lists keeps them, because creating them again would empty them.
    if (!HasLists(mapId)) CreateWorldLists(mapId);
}

void CustomerMgr::OnBuyTicketOver(const Payload& payload) {
    Customer* customer = payload.Get<Customer*>(0);
    auto& queue = queueDic[customer->mapId][static_cast<std::size_t>(customer->entryIndex)];
    Remove(queue, customer);
    Remove(buyTicketStateDic[customer->mapId], customer);
    // The check station count stays the same here, one buyer fewer and one visitor for the lift
    // more, so no new purchase is started.
    liftStateDic[customer->mapId].push_back(customer);
    customer->ChangeState<LiftUpState>();
    // Those left close up: visitors at places 1, 2 and 3 become 0, 1 and 2, and walk on.
    for (std::size_t place = 0; place < queue.size(); ++place) {
        queue[place]->queueIndex = static_cast<int>(place);
        queue[place]->Resume();
    }
    SendLiftCountChange(customer->mapId);
}

void CustomerMgr::OnUpgradeDataChange(const Payload& payload) {
    const UpgradeData* item = payload.Get<UpgradeData*>(0);
    if (item->Type() == UpgradeType::Balloon) {
        SendLiftCountChange(CurrentMap());
    } else if (item->Type() == UpgradeType::TicketStation) {
        // A higher count here raises the limit in TryToBuyTicket, so a visitor held back may get
        // its turn without waiting for a chair.
        TryToBuyTicket(item->MapId());
    }
}

void CustomerMgr::OnDropWater(const Payload& payload) {
    Customer* customer = payload.Get<Customer*>(0);
    const int w = customer->mapId;
    const BaseData* ticket = DataMgr::Instance().GetDatasFromScene(w).ticketData;
    const float price = ticket ? ticket->GetAttribute() : 0.0f;
    const RoleInfo* role = customer->GetRoleInfo();
    const float roleFactor = role ? 1.0f + role->GetAdditionValue() : 1.0f;
    // Each world pays a million times the one before: in world 1 a price of 5 and a role addition
    // of 0.2 give about 1,000,000 * 5 * 1.2 = 6,000,000.
    const double base = ToolMgr::Pow(1000000.0, w) * static_cast<double>(price) * static_cast<double>(roleFactor);
    const RewardMgr& rewards = RewardMgr::Instance();
    const double resident = rewards.GetGlobalValue(RewardType::Resident);
    // The earn factor goes into the gold only. With resident and earn factors of 2 each, the gold
    // is 4 times the base and the experience sent below is 2 times.
    const double gold = base * resident * rewards.GetGlobalValue(RewardType::Earn);
    CurrencyMgr::Instance().AddCacheMoney(w, gold);
    Send::SendMsg(SendType::AddExp, {base * resident});
    customer->Pay(gold);
    if (w >= 0 && w < static_cast<int>(visitorsPaid.size())) {
        ++visitorsPaid[static_cast<std::size_t>(w)];
        goldEarned[static_cast<std::size_t>(w)] += gold;
    }
}

void CustomerMgr::OnClickQueue(const Payload& /*payload*/) {
    const int current = CurrentMap();
    // A buyer is in this list and in its queue, so it gets the event twice. BuyTicketState sets
    // its factor instead of multiplying it, so the second event changes nothing.
    for (Customer* customer : buyTicketStateDic[current]) Fire(customer, EventId::ClickQueue);
    for (auto& queue : queueDic[current])
        for (Customer* customer : queue) Fire(customer, EventId::ClickQueue);
    // Stopping the former routine starts the two seconds again: quick taps prolong the speed-up
    // but do not add up.
    if (coClickQueue.Valid()) CoDelegator::Instance().Stop(coClickQueue);
    coClickQueue = CoDelegator::Instance().Run(QueueSpeedUp());
}

Routine CustomerMgr::QueueSpeedUp() {
    if (RewardUp(RewardType::Speed)) co_return;
    queueSpeedUp = 2.0f;
    co_await Seconds{2};
    // A boost that began during the wait has set its own value through OnGlobalValueChange, which
    // writing 1 here would undo.
    if (!RewardUp(RewardType::Speed)) queueSpeedUp = 1.0f;
}

void CustomerMgr::OnClickSlide(const Payload& /*payload*/) {
    if (coClickSlide.Valid()) CoDelegator::Instance().Stop(coClickSlide);
    coClickSlide = CoDelegator::Instance().Run(SlideSpeedUp());
}

// Doubles slide speed and batch rate for two seconds in all worlds, since slideSpeedAdd is shared,
// while the effect is shown only in the world on screen. Under a boost a tap changes nothing.
Routine CustomerMgr::SlideSpeedUp() {
    if (RewardUp(RewardType::Speed)) co_return;
    slideSpeedAdd = 2.0f;
    for (Customer* customer : slidingDownStateDic[CurrentMap()]) customer->ShowSpeedUpInSlide(true);
    co_await Seconds{2};
    if (RewardUp(RewardType::Speed)) co_return;
    slideSpeedAdd = 1.0f;
    // The world on screen may have changed during the wait. Visitors of the former one have given
    // up their views by then, so only those shown now need the effect switched off.
    for (Customer* customer : slidingDownStateDic[CurrentMap()]) customer->ShowSpeedUpInSlide(false);
}

void CustomerMgr::OnDataInfoChange(const Payload& payload) {
    const BaseData* item = payload.Get<BaseData*>(0);
    if (item->GetDataType() != DataType::Seats) return;
    const int w = item->SceneId();
    const int level = FacilityMgr::Instance().GetSlideLevel(w);
    // The range is tested before the level is read, and an unchanged slide level ends here, so
    // visitors are told only of a real step.
    if (w < 0 || w >= static_cast<int>(slideLevel.size()) || slideLevel[static_cast<std::size_t>(w)] == level) return;
    slideLevel[static_cast<std::size_t>(w)] = level;
    if (const auto found = customerDic.find(CurrentMap()); found != customerDic.end()) {
        // The events go round a copy, so a handler that adds or removes visitors cannot upset the
        // loop.
        const CustomerList shown = found->second;
        for (Customer* customer : shown) Fire(customer, EventId::UpgradeSlide);
    }
    // Comes after the new level is stored, because the interval is worked out from slideLevel.
    RefreshSlideDownTime(w);
}

void CustomerMgr::OnGlobalValueChange(const Payload& payload) {
    const RewardType type = payload.Get<RewardType>(0);
    if (type == RewardType::Speed) {
        // The global value replaces both factors outright, including the 2 of a tap that is still
        // running.
        const auto value = static_cast<float>(RewardMgr::Instance().GetGlobalValue(RewardType::Speed));
        slideSpeedAdd = value;
        queueSpeedUp = value;
    } else if (type == RewardType::Earn) {
        const bool golden = RewardUp(RewardType::Earn);
        for (Customer* customer : customerDic[CurrentMap()]) customer->ShowGoldenBody(golden);
    }
}

// Run figures -------------------------------------------------------------------------------------

std::int64_t CustomerMgr::VisitorsPaid(int mapId) const {
    return mapId >= 0 && mapId < static_cast<int>(visitorsPaid.size()) ? visitorsPaid[static_cast<std::size_t>(mapId)] : 0;
}

double CustomerMgr::GoldEarned(int mapId) const {
    return mapId >= 0 && mapId < static_cast<int>(goldEarned.size()) ? goldEarned[static_cast<std::size_t>(mapId)] : 0.0;
}

// Counts visitors between GetCustomer and Recycle in all worlds, including those hidden in a
// station; pooled ones are left out.
int CustomerMgr::ActiveVisitors() const {
    std::size_t count = 0;
    for (const auto& [world, list] : customerDic) count += list.size();
    return static_cast<int>(count);
}

}  // namespace sp
