/*
 * Boots a full game in a harness, steps it frame by frame and checks what its visitors do as they
 * go from queue to ticket window, lift, slide and pool. The tests read two sources: the per-world
 * lists of the visitor manager, which show where each visitor stands now, and the message bus,
 * which keeps a log of what has happened. Saved values given to the harness set the facility
 * levels before the start, so the boot itself already shows their effect. Singletons carry the
 * state, so a harness must be booted before they are read. Lists that change while the game runs
 * are copied when a test needs their earlier order.
 */
#include "core/Send.h"
#include "economy/BaseData.h"
#include "economy/CurrencyMgr.h"
#include "economy/DataMgr.h"
#include "economy/MapMgr.h"
#include "economy/OrnamentsMgr.h"
#include "economy/RewardMgr.h"
#include "economy/RewardType.h"
#include "economy/UpgradeData.h"
#include "park/BuyTicketState.h"
#include "park/Customer.h"
#include "park/CustomerMgr.h"
#include "park/LiftMgr.h"
#include "park/LiftView.h"
#include "park/ParkRun.h"
#include "park/RingView.h"
#include "park/SlidingDownState.h"
#include "platform/loop/Time.h"
#include "platform/motion/Path.h"
#include "platform/motion/PathFollower.h"
#include "platform/scene/Node.h"
#include "platform/ui/Text.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace sp {
namespace {

using test::Frames;
using Options = GameHarness::Options;

// Asks for the instance on each call instead of storing a reference, since several tests build one
// harness after another.
CustomerMgr& Visitors() { return CustomerMgr::Instance(); }

// Compares addresses, not ids, so a pooled visitor that comes back with a new id still counts as
// the same one.
bool In(const std::vector<Customer*>& list, const Customer* customer) {
    return std::find(list.begin(), list.end(), customer) != list.end();
}

// Gives a running total over the whole message log, not the openings of the last frame. A caller
// finds new batches by comparing the total with the number it has already recorded.
int BatchesOpened(GameHarness& game, int world) {
    int opened = 0;
    // A door message counts when its first value is the wanted world and its second is true, so
    // closings and other worlds drop out.
    for (const auto& m : game.Bus().Messages())
        if (m.type == SendType::OpenSlideDoor && m.payload.Get<int>(0) == world && m.payload.Get<bool>(1)) ++opened;
    return opened;
}

// A follower without a path yields an empty string, so a comparison with a slide name fails as an
// ordinary expectation instead of dereferencing null.
std::string PathName(const PathFollower* move) { return move->GetPath() ? move->GetPath()->Name() : std::string(); }

TEST(CustomerMgrTest, SeatsLevelZeroSendsPairsEverySlideIntervalAndTheSeededPairsLeaveFirst) {
    GameHarness game;
    game.Boot();
    // A copy, because riders leave the station list as they slide. Its order is the seat order
    // that the last check relies on.
    const std::vector<Customer*> seeded = Visitors().inSlideStation[0];
    ASSERT_EQ(seeded.size(), 8u);
    const std::set<Customer*> seededSet(seeded.begin(), seeded.end());

    // Frame of each batch start (0 = start-up, up to the first frame after it), and the batch
    // each seeded visitor slid with.
    std::vector<int> batchFrames;
    // Batches are numbered from 1 here, since the number is the size of batchFrames after the
    // current start has been added.
    std::map<const Customer*, int> batchOf;
    const std::string stranger = "a lift rider slid before the last seeded pair";
    // With 5.5 s between starts, batches are due near 0, 5.5, 11 and 16.5 s, so 17 s holds exactly
    // four and ends well before the fifth at 22 s.
    for (int frame = 0; frame <= Frames(17.0); ++frame) {
        // Frame 0 looks at the state without a tick, which catches a batch that left during the
        // boot.
        if (frame > 0) game.Tick(1);
        // Adds one entry for each opening not yet recorded, so two openings within a frame would
        // both be kept with the same frame number. This must run before the riders are read, or
        // they would get the number of the batch before.
        for (int b = static_cast<int>(batchFrames.size()); b < BatchesOpened(game, 0); ++b) batchFrames.push_back(frame);
        for (Customer* rider : Visitors().slidingDownStateDic[0]) {
            ASSERT_TRUE(seededSet.count(rider)) << stranger;
            // emplace keeps the first entry, so a rider still on the slide when a later batch
            // starts is not renumbered.
            batchOf.emplace(rider, static_cast<int>(batchFrames.size()));
        }
    }
    ASSERT_EQ(batchFrames.size(), 4u);
    EXPECT_LE(batchFrames[0], 1) << "the first batch leaves at start-up";
    // A start can fall only on a frame, so each gap may miss 5.5 s by up to one and a half steps.
    for (std::size_t b = 1; b < batchFrames.size(); ++b)
        EXPECT_NEAR((batchFrames[b] - batchFrames[b - 1]) * FrameLoop::STEP_SECONDS, 5.5, 1.5 * FrameLoop::STEP_SECONDS)
            << "batch " << b;
    // Pairs follow from integer division: places 0 and 1 give batch 1, places 2 and 3 give batch
    // 2, and places 6 and 7 give batch 4.
    for (int place = 0; place < 8; ++place)
        EXPECT_EQ(batchOf[seeded[static_cast<std::size_t>(place)]], place / 2 + 1) << "seeded visitor " << place;
}

// gold and exp are the amounts expected for a single splash with the listed boosts active.
struct PayCase {
    const char* name;
    std::vector<RewardType> boosts;
    double gold;
    double exp;
};

class PaymentTest : public ::testing::TestWithParam<PayCase> {};

// Compares three separate records of the same visits: splash messages on the bus, the manager's
// count of paying visitors, and the change in the wallet. VisitorsPaid is not reset here, so its
// equality with the splashes also shows that nobody had paid before the log was cleared.
TEST_P(PaymentTest, EverySplashInWorldZeroPaysTheTicketPriceTimesTheMoneyBoosts) {
    const PayCase& c = GetParam();
    GameHarness game;
    game.Boot();
    // Boosts come before the log is cleared and the wallet is read, so nothing they send or pay
    // can enter the totals.
    for (RewardType boost : c.boosts) RewardMgr::Instance().Reward(boost);
    game.Bus().Clear();
    const double walletBefore = CurrencyMgr::Instance().Gold();
    game.AdvanceSeconds(15);

    const int splashes = game.Bus().Count(SendType::DropWater);
    // Without at least one splash the checks below would compare zero with zero and pass.
    ASSERT_GT(splashes, 0);
    EXPECT_EQ(Visitors().VisitorsPaid(0), splashes);
    EXPECT_DOUBLE_EQ(CurrencyMgr::Instance().Gold() - walletBefore, c.gold * splashes);
    // Collecting the amounts checks their number and their values in one comparison: three
    // splashes with DoubleMoney must give exactly 40, 40, 40.
    std::vector<double> exp;
    for (const auto& m : game.Bus().Messages())
        if (m.type == SendType::AddExp) exp.push_back(m.payload.Get<double>(0));
    EXPECT_EQ(exp, std::vector<double>(static_cast<std::size_t>(splashes), c.exp));
}

// Earn doubles the gold alone, 40 to 80, and leaves the experience at 40. Adding Resident doubles
// both again, to 160 gold and 80 experience.
INSTANTIATE_TEST_SUITE_P(Splash, PaymentTest,
                         ::testing::Values(PayCase{"Plain", {}, 40, 40}, PayCase{"DoubleMoney", {RewardType::Earn}, 80, 40},
                                           PayCase{"BothMoneyBoosts", {RewardType::Earn, RewardType::Resident}, 160, 80}),
                         [](const auto& info) { return std::string(info.param.name); });

// The worlds are told apart by the amount of experience, 40 in the first and 40000000 in the
// second, because that is the value read from the message.
TEST(CustomerMgrTest, AHiddenSecondWorldRunsWithoutViewsAndEarnsFortyMillionAVisitIntoItsCache) {
    GameHarness game(Options::WithSaved({test::SecondWorldUnlocked()}));
    game.Boot();
    const double walletBefore = CurrencyMgr::Instance().Gold();
    // Long enough for visitors of both worlds to finish a visit; the assertion below stops the
    // test if none of the second world did.
    game.AdvanceSeconds(120);

    int worldZero = 0;
    int worldOne = 0;
    for (const auto& m : game.Bus().Messages()) {
        if (m.type != SendType::AddExp) continue;
        const double exp = m.payload.Get<double>(0);
        if (exp == 40.0) {
            ++worldZero;
        } else {
            // Anything but 40 must be the second world's amount, so a wrong payment in either
            // world ends up here and fails.
            EXPECT_DOUBLE_EQ(exp, 40000000.0);
            ++worldOne;
        }
    }
    ASSERT_GT(worldOne, 0) << "the hidden world's visitors went all the way round";
    EXPECT_EQ(Visitors().VisitorsPaid(1), worldOne);
    // Money of the hidden world goes to its own cache. The wallet check that follows would break
    // if even one such visit were paid there, as it allows 40 for each visit to the first world
    // and nothing else.
    EXPECT_DOUBLE_EQ(CurrencyMgr::Instance().GetCacheMoney(1), 40000000.0 * worldOne);
    EXPECT_DOUBLE_EQ(CurrencyMgr::Instance().Gold() - walletBefore, 40.0 * worldZero);
    ASSERT_FALSE(Visitors().customerDic[1].empty());
    for (const Customer* visitor : Visitors().customerDic[1]) EXPECT_EQ(visitor->view, nullptr);
}

// caps holds the greatest length expected of each queue; a queue that is not open has 0.
struct QueueCase {
    int office, queueLevel;
    std::array<std::size_t, 3> caps;
};

// Watches the queues after each tick, works out the lengths a newcomer found on arrival, and
// checks that its choice and its place fit them.
TEST(CustomerMgrTest, QueuesFillToTheirCapsAndEveryNewcomerJoinsTheShortestOpenQueue) {
    // Office level n opens n + 1 queues. The cap is 6 at queue level 0 and 11 at level 5.
    const std::vector<QueueCase> cases = {{0, 0, {6, 0, 0}}, {1, 0, {6, 6, 0}}, {2, 5, {11, 11, 11}}};
    for (const QueueCase& c : cases) {
        SCOPED_TRACE("ticket office " + std::to_string(c.office) + ", queue " + std::to_string(c.queueLevel));
        GameHarness game(Options::WithSaved({test::Facility("Ticket Office", c.office), test::Facility("Queue", c.queueLevel)}));
        game.Boot();
        auto& queues = Visitors().queueDic[0];
        // By visitor id: a pooled visitor comes back with a new one.
        std::set<int> queued;
        // Visitors present after the boot are recorded first, so the loop below does not take them
        // for newcomers.
        for (const auto& queue : queues)
            for (const Customer* visitor : queue) queued.insert(visitor->id);
        // Five visitors stand in each open queue at the start: 5 for office 0, 10 for office 1 and
        // 15 for office 2.
        EXPECT_EQ(queued.size(), static_cast<std::size_t>(5 * c.office + 5)) << "the pre-filled queues";

        std::array<std::size_t, 3> longest{};
        int newcomers = 0;
        for (int frame = 0; frame < Frames(40); ++frame) {
            game.Tick(1);
            for (std::size_t e = 0; e < queues.size(); ++e) {
                longest[e] = std::max(longest[e], queues[e].size());
                for (const Customer* visitor : queues[e]) {
                    // The insert fails for an id seen before, which leaves just the visitors that
                    // have joined since the last frame.
                    if (!queued.insert(visitor->id).second) continue;
                    ++newcomers;
                    // The queue lengths the newcomer saw when it spawned (after this frame's tickets).
                    std::array<std::size_t, 3> seen{queues[0].size(), queues[1].size(), queues[2].size()};
                    // Takes the newcomer itself out again. If the queues now hold 3, 3 and 2 and
                    // it stands in the second, it saw 3, 2 and 2.
                    --seen[e];
                    for (std::size_t other = 0; other <= static_cast<std::size_t>(c.office); ++other) {
                        // Ties go to the lowest index, so a queue before the chosen one must be
                        // strictly longer, while one after it may be equally long. With 3, 2 and 2
                        // the second queue is right and the third would fail.
                        if (other < e) {
                            EXPECT_GT(seen[other], seen[e]) << "frame " << frame << ": queue " << other;
                        } else if (other > e) {
                            EXPECT_GE(seen[other], seen[e]) << "frame " << frame << ": queue " << other;
                        }
                    }
                    // Places count from 0, so the place of a newcomer equals the number already
                    // waiting ahead of it.
                    EXPECT_EQ(visitor->queueIndex, static_cast<int>(seen[e]));
                }
            }
        }
        EXPECT_GT(newcomers, 0);
        // Equality works both ways: each open queue reached its cap and none was seen above it,
        // and closed queues stayed at 0.
        EXPECT_EQ(longest, c.caps);
    }
}

// Counts the visitors between window and seat from their states, independently of the manager, and
// holds the manager's own count against that in each frame.
TEST(CustomerMgrTest, TheTicketStationHoldsItsCapacityAndTheNextFrontWaitsAtItsWindow) {
    struct Case {
        int level, capacity;
    };
    // The expected capacity is 6 at level 0 and 9 at level 3.
    for (const Case& c : {Case{0, 6}, Case{3, 9}}) {
        SCOPED_TRACE("ticket station level " + std::to_string(c.level));
        GameHarness game(Options::WithSaved({test::Facility("Ticket Station", c.level), test::Facility("Ticket Office", 2)}));
        game.Boot();
        int most = 0;
        bool frontWaited = false;
        for (int frame = 0; frame < Frames(60); ++frame) {
            game.Tick(1);
            // Buying at a window, walking to the lift or waiting at its bottom: not yet seated.
            int between = 0;
            for (const Customer* visitor : Visitors().customerDic[0]) {
                // A visitor whose state machine is stopped gets an empty name and so counts as
                // neither buying nor walking.
                const std::string state = visitor->fsm->IsRunning() ? visitor->fsm->CurrentStateName() : "";
                const bool buying = state.find("BuyTicketState") != std::string::npos;
                const auto& waitingToSlide = Visitors().readyToSlideDown[0];
                // LiftUpState lasts longer than the walk, so the state alone is not enough.
                // Visitors on a chair, seated in the slide station or ready to slide have given up
                // their place and are excluded.
                const bool toLift = state.find("LiftUpState") != std::string::npos && !visitor->isInLift &&
                                    !In(Visitors().inSlideStation[0], visitor) &&
                                    std::find(waitingToSlide.begin(), waitingToSlide.end(), visitor) == waitingToSlide.end();
                if (buying || toLift) ++between;
            }
            ASSERT_LE(between, c.capacity) << "frame " << frame;
            EXPECT_EQ(Visitors().GetCheckStationCount(0), between);
            most = std::max(most, between);
            // Needs both in the same frame: a full station and a visitor ready to buy. That shows
            // the limit really held someone back, not merely that too few came.
            if (between == c.capacity && !Visitors().readyToBuyDic[0].empty()) frontWaited = true;
        }
        EXPECT_EQ(most, c.capacity);
        EXPECT_TRUE(frontWaited) << "a ready front waits while the station is full";
        const std::string counter = LiftMgr::Instance().tmPersonCount->GetText();
        // Only the text from the slash onwards is compared, for example "/6" at level 0, because
        // the number before it changes as visitors move.
        EXPECT_EQ(counter.substr(counter.find('/')), std::string(1, '/').append(std::to_string(c.capacity)));
    }
}

bool Buying(const Customer* visitor) {
    return visitor->fsm->IsRunning() && visitor->fsm->CurrentStateName().find("BuyTicketState") != std::string::npos;
}

// Puts two visitors at the windows in reverse order of arrival and checks that the lift list
// follows arrival, not the order in the buying list.
TEST(CustomerMgrTest, BuyersDoneInOneFrameBoardTheLiftInTheOrderTheyCameIn) {
    GameHarness game;
    game.Boot();
    // The first and the last newcomer still queuing reach the window in reverse order, at once.
    std::vector<Customer*> queuing;
    for (Customer* visitor : Visitors().customerDic[0])
        if (visitor->fsm->IsRunning() && visitor->fsm->CurrentStateName().find("QueueState") != std::string::npos &&
            !visitor->arriveLastWaypoint)
            queuing.push_back(visitor);
    // With a single visitor, front and back would be the same one and the order would mean
    // nothing.
    ASSERT_GE(queuing.size(), 2u);
    Customer* first = queuing.front();
    Customer* last = queuing.back();
    ASSERT_LT(first->arrival, last->arrival);
    // The later arrival is called first on purpose. No tick passes between the calls, so both
    // tickets start together and finish in the same frame.
    Visitors().ReadyToBuy(last);
    Visitors().ReadyToBuy(first);
    ASSERT_TRUE(Buying(first) && Buying(last)) << "the station has room for both";
    // Confirms the setup: the buying list really holds the pair in reverse, so a lift list that
    // merely copied this order would fail below.
    ASSERT_LT(std::find(Visitors().buyTicketStateDic[0].begin(), Visitors().buyTicketStateDic[0].end(), last),
              std::find(Visitors().buyTicketStateDic[0].begin(), Visitors().buyTicketStateDic[0].end(), first));

    int frames = 0;
    while (Buying(first) && ++frames < Frames(10)) game.Tick(1);
    // The loop stops on the first frame in which the first visitor no longer buys, so the other
    // one must have finished in that very frame.
    EXPECT_FALSE(Buying(last)) << "both bought their tickets in the same frame";
    const auto& toLift = Visitors().liftStateDic[0];
    const auto firstAt = std::find(toLift.begin(), toLift.end(), first);
    const auto lastAt = std::find(toLift.begin(), toLift.end(), last);
    // Both must be found before their positions are compared, since a missing visitor would yield
    // the end of the list and could pass as the later one.
    ASSERT_NE(firstAt, toLift.end());
    ASSERT_NE(lastAt, toLift.end());
    EXPECT_LT(firstAt, lastAt);
}

TEST(CustomerMgrTest, LiftRidersKeepTheirSeatOnTheMovingChairEveryFrame) {
    GameHarness game;
    game.Boot();
    int riderFrames = 0;
    std::set<const Node*> chairsSeen;
    for (int frame = 0; frame < Frames(40); ++frame) {
        // Riders are noted before the tick, so a visitor who boards during the tick is first
        // checked in the next frame.
        std::vector<const Customer*> riders;
        for (const LiftView* chair : LiftMgr::Instance().liftViewDic[0])
            riders.insert(riders.end(), chair->inLiftCustomer.begin(), chair->inLiftCustomer.end());
        game.Tick(1);
        for (const Customer* rider : riders) {
            // Skips riders who left their chair during the tick, as they no longer follow it.
            if (!rider->isInLift) continue;
            ++riderFrames;
            chairsSeen.insert(rider->tranLift);
            // The comparison is exact. A rider placed before its chair moved would lag by one
            // frame and fail.
            ASSERT_EQ(rider->goCustomPoint->Position(), rider->tranLift->Position() + rider->liftOffset) << "frame " << frame;
        }
    }
    // The total counts each rider in each frame, so two riders on one frame add two.
    EXPECT_GT(riderFrames, Frames(5)) << "visitors rode the lift";
    EXPECT_GT(chairsSeen.size(), 1u);
}

TEST(CustomerMgrTest, EverySliderAndNoOtherVisitorRunsItsSpeedClockEachFrame) {
    // Batches bigger than a pair.
    GameHarness game(Options::WithSaved({test::SeatsLevel(7)}));
    game.Boot();
    // A reference, unlike the copies elsewhere, so it shows the list as it is after each tick.
    const std::vector<Customer*>& sliders = Visitors().slidingDownStateDic[0];
    for (int frame = 0; frame < Frames(20) && sliders.size() < 3; ++frame) game.Tick(1);
    ASSERT_GE(sliders.size(), 3u);
    // One from the middle of the list reaches its exit before those ahead of it.
    Customer* early = sliders[1];
    // Sends the second slider to its exit by hand while others are still ahead of it, so the list
    // loses an entry from its middle. The rest must go on being stepped exactly once a frame.
    early->move->Stop();
    Send::SendMsg(SendType::SlideDownOver, {early});
    ASSERT_FALSE(In(sliders, early));

    const auto clockOf = [](Customer* visitor) { return visitor->fsm->GetState<SlidingDownState>().timer; };
    // Every visitor seen on a slide so far, and whether it was listed as a slider last frame.
    std::map<Customer*, bool> seen{{early, false}};
    int stepped = 0;
    int recycledFrames = 0;
    for (int frame = 0; frame < Frames(40); ++frame) {
        // Adds new sliders and marks them as listed before the tick; visitors seen earlier stay in
        // the map after leaving the list, so their clocks remain under watch.
        for (Customer* slider : Visitors().slidingDownStateDic[0]) seen[slider] = true;
        std::map<Customer*, float> before;
        for (const auto& [visitor, listed] : seen) before[visitor] = clockOf(visitor);
        game.Tick(1);
        for (auto& [visitor, wasListed] : seen) {
            const bool listed = In(sliders, visitor);
            const float clock = before[visitor];
            // Checks only visitors whose listing is the same before and after the tick. One that
            // joined or left in between may or may not have been stepped, so its clock is not
            // judged.
            if (wasListed && listed) {
                const float advanced = clock + Time::DeltaTime();
                // The clock returns to 0 once it passes 0.1 s and drops the excess: 0.09 plus a
                // frame of 0.02 gives 0, not 0.01. A slider stepped twice in a frame would show
                // here.
                ASSERT_FLOAT_EQ(clockOf(visitor), advanced > 0.1f ? 0.0f : advanced) << "frame " << frame;
                ++stepped;
            } else if (!wasListed && !listed) {
                ASSERT_EQ(clockOf(visitor), clock) << "a recycled visitor's clock stands, frame " << frame;
                ++recycledFrames;
            }
            wasListed = listed;
        }
    }
    EXPECT_GT(stepped, Frames(20));
    EXPECT_GT(recycledFrames, Frames(5)) << "visitors finished their swim and waited in the pool";
}

TEST(CustomerMgrTest, TheRidersOfAHiddenWorldSitOnTheirChairsTheMomentItComesOnScreen) {
    GameHarness game(Options::WithSaved({test::SecondWorldUnlocked()}));
    game.Boot();
    int riders = 0;
    for (int frame = 0; frame < Frames(40) && riders == 0; ++frame) {
        game.Tick(1);
        for (const LiftView* chair : LiftMgr::Instance().liftViewDic[1])
            riders += static_cast<int>(chair->inLiftCustomer.size());
    }
    ASSERT_GT(riders, 0) << "the hidden world's visitors reached its lift";
    // Lets the lift run on while its world is still hidden, so the riders' places have to be
    // brought up to date when the world is shown.
    game.Tick(Frames(1.5));
    // No tick follows, so the looks and positions checked below must be in place when this call
    // returns.
    MapMgr::Instance().SetCurrentMap(1);
    for (const LiftView* chair : LiftMgr::Instance().liftViewDic[1])
        for (const Customer* rider : chair->inLiftCustomer) {
            ASSERT_NE(rider->view, nullptr) << "the world on screen lends its riders their looks";
            EXPECT_EQ(rider->goCustomPoint->Position(), chair->GetNode()->Position() + rider->liftOffset);
        }
}

TEST(CustomerMgrTest, TheFirstBatchRidesTheSlidePathsOfTheSeatsBigLevel) {
    struct Case {
        int bigLevel;
        std::vector<int> paths;
    };
    // The resize fills only the new places, which gives ten rings on path 19 followed by eleven on
    // path 20, 21 in all.
    std::vector<int> twoSlides(10, 19);
    twoSlides.resize(21, 20);
    const std::vector<Case> cases = {
        {0, {1, 1}}, {1, {1, 2, 2}}, {2, {3, 3, 3, 3}}, {3, {3, 3, 4, 4, 4}}, {19, twoSlides}};
    for (const Case& c : cases) {
        SCOPED_TRACE("seats big level " + std::to_string(c.bigLevel));
        // Four seats levels make one big level, so big level 19 is saved as level 76.
        GameHarness game(Options::WithSaved({test::SeatsLevel(4 * c.bigLevel)}));
        game.Boot();
        const std::vector<Customer*> seeded = Visitors().inSlideStation[0];
        // The rings of the first batch by their place in it (a ring can be re-used within the
        // batch), and the path each seeded rider took when it started down.
        std::map<int, int> ringPaths;
        std::map<const Customer*, std::pair<int, std::string>> riderPaths;
        // Rings leave on the first frame past 0.25 s after the one before.
        const auto batch = static_cast<double>(c.paths.size()) * 0.3 + 0.2;
        // Allows 0.3 s for each ring plus 0.2 s: 0.8 s for a batch of two and 6.5 s for one of 21.
        for (int frame = 0; frame < Frames(batch); ++frame) {
            game.Tick(1);
            for (const Customer* rider : Visitors().slidingDownStateDic[0])
                riderPaths.emplace(rider, std::make_pair(rider->queueIndex, PathName(rider->move)));
            for (RingView* ring : CustomerMgr::Instance().GetNode()->GetComponentsInChildren<RingView>(false))
                if (ring->MapId == 0 && (ring->onCustomer || ring->Move()->HasMovement())) {
                    // Keyed by the ring's id, so reading the map in key order later gives the
                    // paths in the order of the places in the batch.
                    ringPaths[ring->Id] = ring->pathIndex;
                    ASSERT_NE(ring->path, nullptr);
                    EXPECT_EQ(ring->path->Name(), SlidingDownState::SlidePathName(0, ring->pathIndex));
                    // A ring under its rider goes where the rider goes and walks no path itself.
                    if (ring->onCustomer) {
                        EXPECT_FALSE(ring->Move()->HasMovement());
                    } else {
                        EXPECT_EQ(PathName(ring->Move()), ring->path->Name());
                    }
                }
        }
        std::vector<int> seen;
        for (const auto& [id, path] : ringPaths) seen.push_back(path);
        EXPECT_EQ(seen, c.paths);
        // There can be more rings than seeded visitors, as with 21 rings, or fewer, as with two.
        // Only places that have both are compared.
        const std::size_t riders = std::min(seeded.size(), c.paths.size());
        for (std::size_t i = 0; i < riders; ++i) {
            ASSERT_TRUE(riderPaths.count(seeded[i])) << "rider " << i;
            EXPECT_EQ(riderPaths[seeded[i]].first, c.paths[i]) << "rider " << i;
            EXPECT_EQ(riderPaths[seeded[i]].second, SlidingDownState::SlidePathName(0, c.paths[i])) << "rider " << i;
        }
    }
}

// Level 7 lies in big level 1 and level 8 in big level 2, so a single upgrade changes the slide
// under riders already on it.
TEST(CustomerMgrTest, ASeatsUpgradeAcrossABigLevelMovesSlidersToTheNewSlideAtTheSameFraction) {
    GameHarness game(Options::WithSaved({test::SeatsLevel(7)}));
    game.Boot();
    CurrencyMgr::Instance().SetGold(1e12);
    // Picks riders that have started down and are not yet in the water; swimmers are followed
    // separately because the upgrade must leave them alone.
    const auto sliding = [] {
        std::vector<Customer*> onSlide;
        for (Customer* rider : Visitors().slidingDownStateDic[0]) {
            const auto& state = rider->fsm->GetState<SlidingDownState>();
            if (!rider->isEnterWater && state.reStart) onSlide.push_back(rider);
        }
        return onSlide;
    };
    // Wait until one rider is well down its slide while another of the same batch is on it too.
    for (int frame = 0; frame < Frames(10); ++frame) {
        game.Tick(1);
        if (sliding().size() >= 2) break;
    }
    // Another second carries the riders further down, so a restart from the top would clearly
    // differ from keeping the fraction.
    game.AdvanceSeconds(1);
    const std::vector<Customer*> onSlide = sliding();
    ASSERT_FALSE(onSlide.empty());
    std::map<const Customer*, float> fraction;
    for (const Customer* rider : onSlide) {
        EXPECT_TRUE(rider->queueIndex == 1 || rider->queueIndex == 2) << "seats big level 1 rides paths 1 and 2";
        EXPECT_EQ(PathName(rider->move), SlidingDownState::SlidePathName(0, rider->queueIndex));
        // The fraction is elapsed time over duration. A rider at 0.4 of the old slide must be at
        // 0.4 of the new one, though the seconds may differ.
        fraction[rider] = rider->move->Elapsed() / rider->move->Duration();
    }
    std::map<const Customer*, std::string> inWater;
    for (const Customer* rider : Visitors().slidingDownStateDic[0])
        if (rider->isEnterWater) inWater[rider] = PathName(rider->move);

    BaseData* seats = DataMgr::Instance().GetDatasFromScene(0).customersData;
    seats->DoUpgrade();
    ASSERT_EQ(seats->BigLevel(), 2);

    for (const Customer* rider : onSlide) {
        // Read straight after the upgrade without a tick, so the move to the new path has to
        // happen within DoUpgrade.
        EXPECT_EQ(PathName(rider->move), "0Slide1_3");
        EXPECT_NEAR(rider->move->Elapsed() / rider->move->Duration(), fraction[rider], 1e-4);
        EXPECT_TRUE(rider->move->IsMoving());
    }
    for (const auto& [rider, path] : inWater) EXPECT_EQ(PathName(rider->move), path) << "swimmers stay where they are";
    // The time between batches grows by 2 percent at this level, from 5.5 s to 5.61 s.
    EXPECT_FLOAT_EQ(Visitors().slideDownTime[0], 5.5f * 1.02f);
}

// Slides differ in length: after a seats upgrade moves sliders to a longer slide, every speed
// update gives the speed of the stretch of that slide the slider is on.
TEST(CustomerMgrTest, SlidersMovedToALongerSlideTakeTheSpeedsOfItsStretches) {
    GameHarness game(Options::WithSaved({test::SeatsLevel(7)}));
    game.Boot();
    CurrencyMgr::Instance().SetGold(1e12);
    // Waits for two sliders, so that the upgrade finds riders to move.
    for (int frame = 0; frame < Frames(10) && Visitors().slidingDownStateDic[0].size() < 2; ++frame) game.Tick(1);
    BaseData* seats = DataMgr::Instance().GetDatasFromScene(0).customersData;
    seats->DoUpgrade();
    ASSERT_EQ(seats->BigLevel(), 2);

    // This factor applies to all three kinds of speed checked below.
    const float add = CustomerMgr::SlideSpeedAdd();
    // Updates seen on the new slide's way points that the old, shorter slide puts in the pool.
    int pastTheOldEnd = 0;
    for (int frame = 0; frame < Frames(20); ++frame) {
        // Way points are noted before the tick, so a rider that reached a new one during the tick
        // can be left out.
        std::map<const Customer*, int> pointBefore;
        for (const Customer* rider : Visitors().slidingDownStateDic[0]) pointBefore[rider] = rider->move->CurrentPoint();
        game.Tick(1);
        for (const Customer* rider : Visitors().slidingDownStateDic[0]) {
            const auto& state = rider->fsm->GetState<SlidingDownState>();
            const int c = rider->move->CurrentPoint();
            const int n = rider->move->WayPointCount();
            // Only a frame whose speed update ran, with no arrival after it, shows the update's speed.
            if (!pointBefore.count(rider) || pointBefore[rider] != c || state.timer != 0 || c <= 0 || n != 18) continue;
            SCOPED_TRACE(testing::Message() << "frame " << frame << " way point " << c << " of " << n);
            const float speed = rider->move->Speed();
            // The stretch is found by counting back from the end. With 18 way points, 14 is the
            // fall, 15 and 16 are swimming, and anything before 14 is the slide proper.
            if (n == c + 4) {
                EXPECT_FLOAT_EQ(speed, Visitors().GetFallSpeed(0) * add);
            } else if (n == c + 3 || n == c + 2) {
                EXPECT_FLOAT_EQ(speed, Visitors().GetSwimmingSpeed(0) * add);
            } else if (n > c + 4) {
                // On the slide the speed varies, so it is held between the lower and upper limit
                // with a margin of one part in ten thousand for rounding.
                EXPECT_GE(speed, Visitors().GetSlideSpeed(0) * add * 0.9999f);
                EXPECT_LE(speed, Visitors().GetSlideMaxSpeed(0) * add * 1.0001f);
            }
            // By the same count a slide of 16 way points would begin its fall at 12 instead of 14.
            // Points 12 and 13 therefore show whether the speeds follow the new slide.
            if (c >= 16 - 4) ++pastTheOldEnd;
        }
    }
    EXPECT_GT(pastTheOldEnd, 0);
}

// Visitors paid in the first world over four minutes, with five minutes of speed boost either
// granted right after the start or left running by the last run.
std::int64_t PaidInFourMinutes(bool boostGranted, bool boostCarried) {
    GameHarness::SavedValues saved;
    // 300 s is the same five minutes that the five grants add up to in the other variant.
    if (boostCarried) saved.push_back({"RewardSpeed", 300.0f});
    GameHarness game(GameHarness::Options::WithSaved(saved));
    game.Boot();
    if (boostGranted)
        for (int grant = 0; grant < 5; ++grant) Send::SendMsg(SendType::RewardUp, {RewardType::Speed});
    // Four minutes end before the five minutes of boost do, so the boost covers the whole run.
    game.AdvanceSeconds(240);
    return Visitors().VisitorsPaid(0);
}

// The slide speeds are kept between level changes; any way a level is set (a purchase, a load, a
// preset) must show in them at once, in that world only.
TEST(CustomerMgrTest, TheSlideSpeedsFollowTheSlideOrnamentOfTheirWorldAtOnce) {
    GameHarness game(Options::WithSaved({test::SecondWorldUnlocked()}));
    game.Boot();
    game.Tick();
    // Looks the ornament up by world on each call, so both worlds are reached through the same
    // slot.
    const auto ornament = [](int world) {
        return OrnamentsMgr::Instance().GetOrnamentDataBySlot(world, OrnamentsMgr::SLIDE_SPEED_SLOT);
    };
    ASSERT_NE(ornament(0), nullptr);
    ASSERT_NE(ornament(1), nullptr);
    // Each level must move the speeds, and both worlds have been asked once before any change.
    ASSERT_GT(ornament(0)->EarnPerLevel(), 0);
    ASSERT_GT(ornament(1)->EarnPerLevel(), 0);
    // At the start both worlds run at the base speed, so later differences come from the levels
    // set here. Asking now also gives any kept speed a chance to go stale.
    EXPECT_FLOAT_EQ(Visitors().GetSlideSpeed(0), Visitors().slideSpeed);
    EXPECT_FLOAT_EQ(Visitors().GetSlideSpeed(1), Visitors().slideSpeed);
    struct Case {
        int world;
        int level;
    };
    // Covers a rise, a jump, a change in the other world and the return to 0. After the third step
    // world 0 stands at level 3 and world 1 at level 2, and both are checked after each step.
    for (const Case& step : {Case{0, 1}, Case{0, 3}, Case{1, 2}, Case{0, 0}, Case{1, 0}}) {
        SCOPED_TRACE(testing::Message() << "world " << step.world << " level " << step.level);
        // No tick follows, so the speeds must be right on the very next question.
        ornament(step.world)->SetLevel(step.level);
        for (int world : {0, 1}) {
            const float earn = ornament(world)->GetEarn();
            EXPECT_FLOAT_EQ(Visitors().GetSlideSpeed(world), Visitors().slideSpeed * earn);
            EXPECT_FLOAT_EQ(Visitors().GetSlideMaxSpeed(world), Visitors().slideMaxSpeed * earn);
        }
    }
}

// A buyer keeps its world's ticket rate between level changes; a level set while it stands at the
// window shows in its very next frame.
TEST(CustomerMgrTest, ABuyersTicketTimerRunsAtTheTicketOrnamentsRateAlsoRightAfterALevelChange) {
    GameHarness game;
    game.Boot();
    UpgradeData* star = OrnamentsMgr::Instance().GetOrnamentDataBySlot(0, OrnamentsMgr::TICKET_SPEED_SLOT);
    ASSERT_NE(star, nullptr);
    ASSERT_GT(star->EarnPerLevel(), 0) << "each level must change the rate";
    // The levels go up, down to 0 and up again, so a rate kept from the previous round would be
    // noticed.
    for (int level : {2, 5, 0, 1}) {
        SCOPED_TRACE(testing::Message() << "ticket ornament level " << level);
        // A buyer far enough from done that one frame cannot finish its ticket.
        BuyTicketState* buyer = nullptr;
        for (int frame = 0; !buyer && frame < Frames(30); ++frame) {
            game.Tick(1);
            for (Customer* visitor : Visitors().buyTicketStateDic[0])
                if (auto& state = visitor->fsm->GetState<BuyTicketState>(); state.timer < 0.5f) buyer = &state;
        }
        ASSERT_NE(buyer, nullptr);
        // Set once the buyer is already at the window, so a rate read only on entering the state
        // would be out of date.
        star->SetLevel(level);
        const float before = buyer->timer;
        game.Tick(1);
        const auto boost = static_cast<float>(RewardMgr::Instance().GetGlobalValue(RewardType::Speed));
        // The progress of one frame is the product of frame time, the buyer's own rate, the
        // ornament's factor and the global speed boost. The small tolerance covers rounding in the
        // subtraction.
        EXPECT_NEAR(buyer->timer - before, Time::DeltaTime() * buyer->addSpeed * star->GetEarn() * boost, 1e-6);
    }
}

TEST(CustomerMgrTest, ABoostSpeedsUpTheQueuingVisitorsOnlyAlsoThoseBackForAnotherVisit) {
    GameHarness game;
    game.Boot();
    const auto in = [](const Customer* visitor, const char* state) {
        return visitor->fsm->IsRunning() && visitor->fsm->CurrentStateName().find(state) != std::string::npos;
    };
    // Run until visitors who have slid are queuing again while another walks to the lift.
    std::set<const Customer*> slid;
    std::vector<const Customer*> queuing;
    const Customer* toLift = nullptr;
    for (int frame = 0; frame < Frames(300); ++frame) {
        game.Tick(1);
        for (const Customer* slider : Visitors().slidingDownStateDic[0]) slid.insert(slider);
        // Cleared each frame, so after the loop the list and toLift describe the last frame and
        // not some earlier one.
        queuing.clear();
        toLift = nullptr;
        bool back = false;
        for (const Customer* visitor : Visitors().customerDic[0]) {
            if (in(visitor, "QueueState")) queuing.push_back(visitor);
            if (in(visitor, "QueueState") && slid.count(visitor)) back = true;
            // A visitor in LiftUpState may also stand still at the bottom; IsMoving selects one
            // whose walk is under way.
            if (in(visitor, "LiftUpState") && visitor->move->IsMoving()) toLift = visitor;
        }
        if (back && toLift) break;
    }
    ASSERT_NE(toLift, nullptr);
    ASSERT_TRUE(std::any_of(queuing.begin(), queuing.end(), [&](const Customer* v) { return slid.count(v) != 0; }));
    const float liftWalk = toLift->move->Speed();

    // The speeds are read without a tick in between, so the boost must reach the queuing visitors
    // while the message is handled.
    Send::SendMsg(SendType::RewardUp, {RewardType::Speed});
    ASSERT_TRUE(RewardMgr::Instance().IsRewardUp(RewardType::Speed));
    for (const Customer* visitor : queuing)
        EXPECT_FLOAT_EQ(visitor->move->Speed(), 2 * Visitors().GetWalkSpeed(0)) << "visitor " << visitor->id;
    EXPECT_FLOAT_EQ(toLift->move->Speed(), liftWalk) << "the walk to the lift keeps the speed it started with";
}

TEST(CustomerMgrTest, ASpeedBoostCarriedOverARestartSpeedsTheParkUpFromTheStart) {
    const std::int64_t plain = PaidInFourMinutes(false, false);
    const std::int64_t granted = PaidInFourMinutes(true, false);
    const std::int64_t carried = PaidInFourMinutes(false, true);
    // Integer arithmetic: if 100 visitors paid without the boost, more than 125 must pay with it.
    EXPECT_GT(granted, plain * 5 / 4);
    // Exact equality is asked for, so even a short delay before a carried boost takes hold would
    // fail once it costs a visitor.
    EXPECT_EQ(carried, granted) << plain << " " << granted;
}

}  // namespace
}  // namespace sp
