/*
 * Plays the game through the harness frame by frame and checks how the rings of world 0 drop, are
 * shown and change speed. The tests gather the rings anew after each tick, since a ring moves
 * between two parents, and keep records keyed by ring pointer to compare a ring with its earlier
 * self. Where the world on screen matters, it is switched through the map manager while the game
 * goes on.
 */
#include "core/ObjectPool.h"
#include "economy/MapMgr.h"
#include "park/CustomerMgr.h"
#include "park/ParkRun.h"
#include "park/RingView.h"
#include "platform/scene/Node.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

namespace sp {
namespace {

using test::Frames;
using Options = GameHarness::Options;

// Rings wait in the pool, slide under the visitors' node and drop from the pool's node.
std::vector<RingView*> RingsOfWorldZero() {
    std::vector<RingView*> rings;
    // Passing true also returns rings on inactive nodes; without them a landed ring would drop out
    // of the list and its landing would go unnoticed.
    for (const Node* root : {CustomerMgr::Instance().GetNode(), ObjectPool::Instance().GetTrans()})
        for (RingView* ring : root->GetComponentsInChildren<RingView>(true))
            if (ring->MapId == 0) rings.push_back(ring);
    return rings;
}

// The frame in which a ring was first seen dropping and its position then; landing time and
// falling are both measured from here.
struct Drop {
    int frame;
    Vec3 from;
};

TEST(RingViewTest, ADroppingRingLandsInTheSameTimeSeenOrNotAndFallsOnlyWhereItIsSeen) {
    struct Case {
        const char* name;
        int shownWorld;
        bool seen;
    };
    int seenLanding = -1;
    // The seen case must run first, because the unseen case compares its landing time with
    // seenLanding.
    for (const Case& c : {Case{"world 0 on screen", 0, true}, Case{"world 1 on screen", 1, false}}) {
        SCOPED_TRACE(c.name);
        GameHarness game(Options::WithSaved({test::SecondWorldUnlocked()}));
        game.Boot();
        if (c.shownWorld != 0) MapMgr::Instance().SetCurrentMap(c.shownWorld);
        std::map<RingView*, Drop> dropping;
        std::vector<int> landings;
        int fell = 0;
        for (int frame = 0; frame < Frames(20); ++frame) {
            game.Tick(1);
            for (RingView* ring : RingsOfWorldZero()) {
                Node* node = ring->GetNode();
                const auto drop = dropping.find(ring);
                if (drop == dropping.end()) {
                    if (node->ActiveSelf() && ring->sq && ring->sq->IsActive())
                        dropping.emplace(ring, Drop{frame, node->Position()});
                    continue;
                }
                if (!node->ActiveSelf()) {
                    // A drop first noticed at frame 100 whose node is inactive at frame 130 counts
                    // as 30 frames. Erasing the entry lets the same ring be timed again on its
                    // next drop, and a drop still running when the loop ends is not counted.
                    landings.push_back(frame - drop->second.frame);
                    dropping.erase(drop);
                    continue;
                }
                if (node->Position() != drop->second.from) ++fell;
                if (!c.seen) {
                    ASSERT_NE(ring->ring, nullptr);
                    EXPECT_FALSE(ring->ring->ActiveSelf()) << "frame " << frame;
                    // Switching to its world mid-drop leaves a dropping ring as it was.
                    MapMgr::Instance().SetCurrentMap(0);
                    EXPECT_FALSE(ring->ring->ActiveSelf()) << "frame " << frame;
                    // Both switches happen between two ticks, so no frame runs with world 0 on
                    // screen and the frames that follow stay unseen.
                    MapMgr::Instance().SetCurrentMap(c.shownWorld);
                }
            }
        }
        ASSERT_GT(landings.size(), 2u) << "rings dropped and landed";
        for (const int frames : landings) EXPECT_EQ(frames, landings.front());
        if (c.seen) {
            seenLanding = landings.front();
            EXPECT_GT(fell, 0) << "a seen ring falls toward the water";
        } else {
            EXPECT_EQ(landings.front(), seenLanding);
            EXPECT_EQ(fell, 0) << "an unseen ring is left where it dropped";
        }
    }
}

TEST(RingViewTest, ARingBackFromThePoolShowsOnlyWhileItsWorldIsOnScreen) {
    GameHarness game(Options::WithSaved({test::SecondWorldUnlocked()}));
    game.Boot();
    std::set<const RingView*> pooled;
    RingView* again = nullptr;
    for (int frame = 0; frame < Frames(60) && !again; ++frame) {
        game.Tick(1);
        for (RingView* ring : RingsOfWorldZero()) {
            if (!ring->GetNode()->ActiveSelf()) {
                // A ring counts as back only if it was inactive in an earlier frame and is now
                // active and moving.
                pooled.insert(ring);
            } else if (pooled.count(ring) && !(ring->sq && ring->sq->IsActive()) && ring->Move()->IsMoving()) {
                again = ring;
            }
        }
    }
    ASSERT_NE(again, nullptr) << "a ring went down a second time";
    ASSERT_NE(again->ring, nullptr);
    MapMgr::Instance().SetCurrentMap(1);
    EXPECT_FALSE(again->ring->ActiveSelf());
    MapMgr::Instance().SetCurrentMap(0);
    EXPECT_TRUE(again->ring->ActiveSelf());
}

TEST(RingViewTest, ARingThatCarriedAVisitorFollowsTheSlideSpeedsAgainWhenItSlidesAlone) {
    // More seats than the station fills, so some rings of a batch go down empty.
    GameHarness game(Options::WithSaved({test::SeatsLevel(7)}));
    game.Boot();
    struct Seen {
        float speed;
        int point;
        bool alone;
    };
    const auto slidingAlone = [](RingView* ring) {
        return !ring->onCustomer && ring->Move()->HasMovement() && ring->Move()->CurrentPoint() > 0;
    };
    std::map<const RingView*, bool> carried;
    int aloneChanges = 0;
    for (int frame = 0; frame < Frames(60); ++frame) {
        std::map<const RingView*, Seen> before;
        for (RingView* ring : RingsOfWorldZero())
            before[ring] = {ring->Move()->Speed(), ring->Move()->CurrentPoint(), slidingAlone(ring)};
        game.Tick(1);
        for (RingView* ring : RingsOfWorldZero()) {
            // The mark is never taken back, so it still holds when the ring later slides without a
            // visitor.
            if (ring->onCustomer) carried[ring] = true;
            // A ring that was not listed before the tick gets a zeroed entry here, whose alone is
            // false, so it cannot be counted.
            const Seen& was = before[ring];
            // Between way points only the ring's own step changes its speed.
            const bool between = ring->Move()->CurrentPoint() == was.point;
            // Point 2 before and after the tick with the speed going from 3.0 to 3.1 counts; the
            // same change while the point goes from 2 to 3 does not.
            if (carried[ring] && was.alone && slidingAlone(ring) && between && ring->Move()->Speed() != was.speed)
                ++aloneChanges;
        }
    }
    EXPECT_GT(aloneChanges, 0) << "a re-used ring sliding alone speeds up down the slide";
}

}  // namespace
}  // namespace sp
