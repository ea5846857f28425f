/*
 * Boots the whole game for each scenario, feeds it presses or messages, and reads the result from
 * the lift and customer managers. A tap goes from the centre of a park area through the main
 * camera to a screen point, is queued as input and takes effect on the next tick. The speed checks
 * work on world 0, and the one for queues relies on the shared set of tapped visitors being filled
 * first.
 */
#include "core/Send.h"
#include "economy/CurrencyMgr.h"
#include "economy/GradeMgr.h"
#include "economy/MapMgr.h"
#include "park/Customer.h"
#include "park/CustomerMgr.h"
#include "park/LiftMgr.h"
#include "park/LiftView.h"
#include "park/ParkScene.h"
#include "platform/input/Input.h"
#include "platform/look/BoxCollider.h"
#include "platform/look/Camera.h"
#include "platform/motion/PathFollower.h"
#include "platform/scene/Node.h"
#include "platform/ui/Image.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace sp {
namespace {

// Where a tap area shows on the phone screen (the park camera's pixel area is the screen).
Vec2 ScreenPointOf(const std::string& area) {
    // Needs a booted game. A result of -1 on both axes means the area, its collider or the camera
    // was not found, which the caller rejects by asserting a non-negative x.
    const Node* node = ParkScene::FindInParks("Park1/TapAreas/" + area);
    if (!node || !node->GetComponent<BoxCollider>() || !Camera::Main()) return {-1, -1};
    const Vec3 screen = Camera::Main()->WorldToScreenPoint(node->GetComponent<BoxCollider>()->WorldBox().center);
    return {screen.x, screen.y};
}

bool ChairsAt(float speed) {
    for (const LiftView* chair : LiftMgr::Instance().liftViewDic[0])
        if (chair->move->Speed() != speed) return false;
    return true;
}

// The visitors queuing at the moment of a tap, by id; those that reach the window since walk on
// at the normal speed.
std::set<int> tapped;

// Returns false when no visitor qualifies, so a check cannot pass on empty queues. A visitor
// qualifies if it was there at the tap, has not reached the last way point and is still in a queue
// state.
bool QueuersWalkAt(float speed) {
    int queuing = 0;
    for (const auto& queue : CustomerMgr::Instance().queueDic[0])
        for (const Customer* visitor : queue) {
            if (!tapped.count(visitor->id) || visitor->arriveLastWaypoint ||
                visitor->fsm->CurrentStateName().find("QueueState") == std::string::npos)
                continue;
            ++queuing;
            if (visitor->move->Speed() != speed) return false;
        }
    return queuing > 0;
}

// The two functions read the managers when called, so one case can be checked before, during and
// after the tap.
struct TapCase {
    const char* area;
    std::function<bool()> spedUp;
    std::function<bool()> normal;
};

TEST(LiftMgrTest, TheChairsOfAWorldBoughtDuringPlayGoRoundWithThoseOfTheFirst) {
    GameHarness game;
    game.Boot();
    game.Tick(1);
    // Grade and gold are raised first so that the purchase on the next lines can go through.
    GradeMgr::Instance().SetCurGrade(25);
    CurrencyMgr::Instance().SetGold(1e13);
    ASSERT_TRUE(MapMgr::Instance().TryUnlockMap(1));
    // Positions are copied before time advances, to be compared with where each chair is a second
    // later.
    std::vector<std::pair<const LiftView*, Vec3>> chairs;
    for (int world : {0, 1})
        for (const LiftView* chair : LiftMgr::Instance().liftViewDic[world])
            chairs.emplace_back(chair, chair->GetNode()->Position());
    ASSERT_EQ(chairs.size(), 2 * LiftMgr::Instance().liftViewDic[0].size());
    game.AdvanceSeconds(1);
    for (const auto& [chair, was] : chairs)
        EXPECT_NE(chair->GetNode()->Position(), was) << "world " << chair->mapId << " chair " << chair->id;
}

TEST(LiftMgrTest, ATapOnEachParkAreaSpeedsUpItsPartOfTheParkForTwoSeconds) {
    // The queue factor of 2 doubles the walking speed from 6 to 12, and both the factor and the
    // visitors' actual speed are checked.
    const std::vector<TapCase> cases = {
        {"ClickArea", [] { return ChairsAt(LiftMgr::TAP_LIFT_SPEED); }, [] { return ChairsAt(LiftMgr::LIFT_SPEED); }},
        {"QueueArea", [] { return CustomerMgr::Instance().queueSpeedUp == 2.0f && QueuersWalkAt(12.0f); },
         [] { return CustomerMgr::Instance().queueSpeedUp == 1.0f && QueuersWalkAt(6.0f); }},
        {"SlideArea", [] { return CustomerMgr::SlideSpeedAdd() == 2.0f; }, [] { return CustomerMgr::SlideSpeedAdd() == 1.0f; }},
    };
    for (const TapCase& c : cases) {
        SCOPED_TRACE(c.area);
        GameHarness game;
        game.Boot();
        game.AdvanceSeconds(1);
        ASSERT_TRUE(c.normal());
        const Vec2 screen = ScreenPointOf(c.area);
        ASSERT_GE(screen.x, 0);
        // Drops what the bus recorded during boot and the first second, so the count below covers
        // the press alone.
        game.Bus().Clear();
        // The snapshot has to precede the press: visitors who join a queue later are left out of
        // the speed check.
        tapped.clear();
        for (const auto& queue : CustomerMgr::Instance().queueDic[0])
            for (const Customer* visitor : queue) tapped.insert(visitor->id);
        Input::FeedPress(screen);
        game.Tick(1);
        EXPECT_EQ(game.Bus().Count(SendType::ShowClickEffect), 1);
        EXPECT_TRUE(c.spedUp());
        // 1.9 seconds and then 0.2 more bracket the two-second limit from both sides.
        game.AdvanceSeconds(1.9);
        EXPECT_TRUE(c.spedUp()) << "still within the two seconds";
        game.AdvanceSeconds(0.2);
        EXPECT_TRUE(c.normal()) << "back to normal after two seconds";
        for (const TapCase& other : cases)
            if (&other != &c) {
                EXPECT_TRUE(other.normal()) << other.area << " was not touched";
            }
    }
}

TEST(LiftMgrTest, APressBesideTheAreasChangesNothing) {
    GameHarness game;
    game.Boot();
    game.Bus().Clear();
    Input::FeedPress({2, 2});
    game.Tick(1);
    EXPECT_EQ(game.Bus().Count(SendType::ShowClickEffect), 0);
    // This also proves the press was processed, so the zero count above does not come from an
    // ignored press.
    EXPECT_EQ(game.Bus().Count(SendType::StopShowUnlockEffect), 1) << "any press stops the unlock effect";
    EXPECT_TRUE(ChairsAt(LiftMgr::LIFT_SPEED));
    EXPECT_EQ(CustomerMgr::SlideSpeedAdd(), 1.0f);
}

// A bar or image that is not there gives -1, outside the 0 to 1 range of a fill, so comparisons
// with a real fill fail.
float FillOf(const Node* bar) {
    const Image* image = bar ? bar->GetComponent<Image>() : nullptr;
    return image ? image->FillAmount() : -1.0f;
}

TEST(LiftMgrTest, TheBarsShowTheTicketProgressAndTheTimeToTheNextBatch) {
    GameHarness game;
    game.Boot();
    const LiftMgr& lift = LiftMgr::Instance();
    // The arguments are world, queue and fraction. No tick separates sending from checking, so the
    // bar has to follow the message at once.
    Send::SendMsg(SendType::BuyTicketProgress, {1, 2, 0.9f});
    EXPECT_EQ(FillOf(lift.imgQueue[2]), 0.0f) << "another world's progress leaves the bar alone";
    Send::SendMsg(SendType::BuyTicketProgress, {0, 2, 0.4f});
    EXPECT_FLOAT_EQ(FillOf(lift.imgQueue[2]), 0.4f);
    EXPECT_TRUE(lift.imgQueue[2]->Parent()->ActiveSelf()) << "a queue's bar shows while its visitor buys";
    // The game's own timers drive the gate bar between batches.
    game.AdvanceSeconds(1);
    const float gate = FillOf(lift.imgGate);
    EXPECT_GT(gate, 0.0f);
    EXPECT_LT(gate, 1.0f);
    Send::SendMsg(SendType::GateSliderChange, {0.75f});
    EXPECT_FLOAT_EQ(FillOf(lift.imgGate), 0.75f);
}

}  // namespace
}  // namespace sp
