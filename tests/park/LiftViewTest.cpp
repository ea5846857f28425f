/*
 * Starts a game from a saved lift level and checks how the lift's seats are divided among seven
 * chairs, then plays 45 seconds to see that the riders respect that division. Each case gets its
 * own harness, so levels and chairs do not carry over.
 */
#include "park/Customer.h"
#include "park/LiftMgr.h"
#include "park/LiftView.h"
#include "park/ParkRun.h"
#include "platform/scene/Node.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace sp {
namespace {

using test::Frames;
using Options = GameHarness::Options;

TEST(LiftViewTest, TheSevenChairsShareTheLiftSeatsAndCarryNoMoreThanTheirShare) {
    struct Case {
        int level, seats;
        std::vector<int> capacity;
        int fullest;
    };
    // Seats are dealt evenly and the remainder goes to the lowest ids: 24 seats give 3 to each of
    // 7 chairs, and the 3 left over raise chairs 0 to 2 to 4.
    const std::vector<Case> cases = {{0, 2, {1, 1, 0, 0, 0, 0, 0}, 1},
                                     {28, 9, {2, 2, 1, 1, 1, 1, 1}, 2},
                                     {88, 24, {4, 4, 4, 3, 3, 3, 3}, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE("L = " + std::to_string(c.seats));
        GameHarness game(Options::WithSaved({test::LiftLevel(c.level)}));
        game.Boot();
        LiftMgr& lifts = LiftMgr::Instance();
        ASSERT_EQ(lifts.liftViewDic[0].size(), c.capacity.size());
        EXPECT_EQ(lifts.GetMaxLiftCapacity(0), c.fullest);
        for (const LiftView* chair : lifts.liftViewDic[0]) {
            const int expected = c.capacity[static_cast<std::size_t>(chair->id)];
            EXPECT_EQ(chair->capacity, expected) << "chair " << chair->id;
            EXPECT_EQ(chair->unlocked, expected > 0) << "chair " << chair->id;
            // Model 0 stands for one seat, model 1 for two, and so on. A chair with no seats shows
            // none of its models.
            for (std::size_t model = 0; model < chair->liftList.size(); ++model)
                EXPECT_EQ(chair->liftList[model]->ActiveSelf(), static_cast<int>(model) + 1 == expected)
                    << "chair " << chair->id << " model " << model;
        }
        // Holds the peak load per chair id, sampled after each frame, since riders board and leave
        // during the run.
        std::vector<std::size_t> mostRiders(c.capacity.size(), 0);
        for (int frame = 0; frame < Frames(45); ++frame) {
            game.Tick(1);
            for (const LiftView* chair : lifts.liftViewDic[0]) {
                auto& most = mostRiders[static_cast<std::size_t>(chair->id)];
                most = std::max(most, chair->inLiftCustomer.size());
            }
        }
        for (std::size_t id = 0; id < c.capacity.size(); ++id)
            EXPECT_LE(mostRiders[id], static_cast<std::size_t>(c.capacity[id])) << "chair " << id;
        // Without this lower bound the limit above would also pass on a lift that carried nobody.
        EXPECT_EQ(mostRiders[0], static_cast<std::size_t>(c.capacity[0])) << "the first chair fills up";
    }
}

}  // namespace
}  // namespace sp
