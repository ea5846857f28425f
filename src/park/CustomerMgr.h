#pragma once

#include "core/MessageTable.h"
#include "core/SingletonComponent.h"
#include "economy/UpgradeData.h"
#include "platform/loop/Routine.h"
#include "platform/math/Vec3.h"
#include "platform/memory/BlockPool.h"

#include <array>
#include <cstdint>
#include <deque>
#include <limits>
#include <map>
#include <memory>
#include <vector>

namespace sp {

class Customer;
class CustomerView;
class Payload;
class SlidingDownState;

// Runs the visitors of every unlocked world at once: spawning into the queues, the ticket
// station, boarding the lift, the slide batches, payment at the splash and recycling at the exit.
// Views go only to the visitors of the world on screen.
class CustomerMgr : public SingletonComponent<CustomerMgr> {
public:
    static constexpr int liftCapacity = 6;
    static constexpr int quequeCapacity = 6;
    static constexpr int QUEUE_COUNT = 3;
    static constexpr int STATION_SEED_COUNT = 8;

    CustomerMgr();
    ~CustomerMgr() override;

    void Init();
    void Clear();
    void InitData();
    void InitMsg();
    void ClearMsg();

    void Update() override;

    // Spawning and queues ----------------------------------------------------------------------
    void AddRandomCustom(int mapId);
    void AddCustom(int mapId);
    // The queue a new visitor joins and its place there; -1 (and place -1) when all are full.
    int GetEntryIndex(int mapId, int& queueIndex) const;
    Customer* GetCustomer(int mapId, int queueIndex, int entryIndex, Node* parent, const Vec3& pos);
    void ReadyToBuy(Customer* customer);
    void TryToBuyTicket(int mapId);
    int GetCheckStationCount(int mapId) const;
    void SendLiftCountChange(int mapId) const;
    int GetReadToSlideCount(int mapId) const;

    // Views and pooling -------------------------------------------------------------------------
    CustomerView* GetCustomerView();
    void RecycleCustomerView(CustomerView* view);
    void Recycle(Customer* customer);
    void RefreshView(int mapId);

    // Speeds -------------------------------------------------------------------------------------
    float GetWalkSpeed(int mapId) const;
    float GetSlideSpeed(int mapId) const { return SlideSpeedsOf(mapId).speed; }
    float GetSlideMaxSpeed(int mapId) const { return SlideSpeedsOf(mapId).maxSpeed; }
    // Between the slide speed (t = 0) and the top slide speed (t = 1), both of one look-up.
    float SlideSpeedBetween(int mapId, float t) const {
        const SlideSpeeds& speeds = SlideSpeedsOf(mapId);
        return speeds.speed + (speeds.maxSpeed - speeds.speed) * t;
    }
    float GetSwimmingSpeed(int mapId) const;
    float GetFallSpeed(int mapId) const;
    float GetInWaterSpeed(int mapId) const;
    // The global slide factor: 2 while the speed boost runs or just after a tap on the slide.
    static float SlideSpeedAdd() { return slideSpeedAdd; }
    static void SetSlideSpeedAdd(float value) { slideSpeedAdd = value; }

    // Slide dispatch ---------------------------------------------------------------------------
    void RefreshSlideDownTime(int mapId);
    Routine SlideDown(int mapId);
    // Rings (and riders) per batch: the seats item's attribute, rounded.
    int GetSeats(int mapId) const;
    // The slide path of ring `ringIndex` of a batch of `seats` at a seats big level.
    static int SlidePathNumber(int bigLevel, int ringIndex, int seats);

    // Message handlers -------------------------------------------------------------------------
    void OnMapChange(const Payload& payload);
    void OnLiftArriveBottom(const Payload& payload);
    void OnLiftArriveTop(const Payload& payload);
    void OnSlideDownOver(const Payload& payload);
    void OnUnlockNewMap(const Payload& payload);
    void OnBuyTicketOver(const Payload& payload);
    void OnUpgradeDataChange(const Payload& payload);
    void OnDropWater(const Payload& payload);
    void OnClickQueue(const Payload& payload);
    void OnClickSlide(const Payload& payload);
    void OnDataInfoChange(const Payload& payload);
    void OnGlobalValueChange(const Payload& payload);

    // What a run has shown so far, per world: paid visits and the gold they brought.
    std::int64_t VisitorsPaid(int mapId) const;
    double GoldEarned(int mapId) const;
    // Visitors of every world that are in the park (not in the pool).
    int ActiveVisitors() const;

    using CustomerList = std::vector<Customer*>;
    // First in, first out: a queue's blocks are dropped and taken again as visitors pass through
    // it, so they come from the block pool.
    template <typename T>
    using Queue = std::deque<T*, PoolAllocator<T*>>;

    std::map<int, CustomerList> customerDic;
    Queue<CustomerView> customerViewList;
    std::map<int, std::array<CustomerList, QUEUE_COUNT>> queueDic;
    std::map<int, CustomerList> buyTicketStateDic;
    std::map<int, CustomerList> liftStateDic;
    std::map<int, CustomerList> slidingDownStateDic;
    std::map<int, Queue<Customer>> readyToBuyDic;
    std::map<int, CustomerList> inSlideStation;
    std::map<int, Queue<Customer>> readyToSlideDown;
    float walkSpeed = 6.0f;
    const float slideSpeed = 6.0f;
    const float slideMaxSpeed = 14.0f;
    float swimmingSpeed = 5.0f;
    float fallSpeed = 14.0f;
    float inWaterSpeed = 4.0f;
    Queue<Customer> customerPool;
    Vec3 spawnPos{-17.0f, 0.0f, -90.0f};
    Vec3 outLiftPos{-16.98f, 19.5f, 11.95f};
    std::vector<float> timers;
    float addCustomTime = 0.65f;
    int customerIndex = 0;
    float slideDownInternal = 0.25f;
    std::vector<float> slideDownTimer;
    std::vector<float> slideDownTime;
    std::vector<int> slideLevel;
    RoutineHandle coClickSlide;
    RoutineHandle coClickQueue;
    float queueSpeedUp = 1.0f;
    std::vector<float> timer;

private:
    static const MessageTable<CustomerMgr> messages;
    // A world's slide speeds with its slide-speed ornament applied, worked out again only once a
    // level has changed: every sliding visitor and ring asks for them several times a second.
    struct SlideSpeeds {
        // Of no levels yet: the first question works the speeds out.
        std::uint64_t levelsVersion = std::numeric_limits<std::uint64_t>::max();
        float speed = 0;
        float maxSpeed = 0;
    };
    // Inline: the known answer costs a compare.
    const SlideSpeeds& SlideSpeedsOf(int mapId) const {
        if (mapId >= 0 && mapId < static_cast<int>(slideSpeeds.size())) {
            const SlideSpeeds& cached = slideSpeeds[static_cast<std::size_t>(mapId)];
            if (cached.levelsVersion == UpgradeData::LevelsVersion()) return cached;
        }
        return WorkOutSlideSpeeds(mapId);
    }
    // Keeps the result for a listed world; a world outside the lists is looked up every time, so
    // its error is logged every time.
    const SlideSpeeds& WorkOutSlideSpeeds(int mapId) const;
    void CreateWorldLists(int mapId);
    void AddSlider(int mapId, Customer* rider);
    bool RemoveSlider(Customer* customer);
    // One frame of a world's visitors that have work of their own.
    void StepVisitors(int mapId);
    // Puts a world's lift riders where their chairs are now.
    void SeatRiders(int mapId);
    bool HasLists(int mapId) const { return customerDic.count(mapId) != 0; }
    int WorldCount() const;
    Routine QueueSpeedUp();
    Routine SlideSpeedUp();

    inline static float slideSpeedAdd = 1.0f;

    // Every visitor ever made; the lists above only refer to them.
    std::vector<std::unique_ptr<Customer>> customers;
    // Visitors taken into the park so far: each gets the next number as its arrival.
    std::uint64_t arrivals = 0;
    // The buyers of the world a frame steps, kept from frame to frame.
    CustomerList buyersInStep;
    // Per world, the slide states of slidingDownStateDic's visitors in the same order: a frame
    // steps each slider's own state without reading the visitor and its machine first.
    std::vector<std::vector<SlidingDownState*>> sliderStates;
    // Per world, its list in buyTicketStateDic: a map's lists stay where they are for its whole
    // life, and each frame finds a world's buyers without a search.
    std::vector<CustomerList*> buyersOf;
    mutable std::vector<SlideSpeeds> slideSpeeds;
    mutable SlideSpeeds unlistedWorldSpeeds;
    std::vector<std::int64_t> visitorsPaid;
    std::vector<double> goldEarned;
};

}  // namespace sp
