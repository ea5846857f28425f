#include "park/LiftMgr.h"
#include "park/LiftView.h"
#include "park/ParkFixture.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <vector>

namespace sp {
namespace {

TEST(LiftViewTest, SevenChairsShareTheLiftSeats) {
    GameHarness game;
    test::BuildParkFixture();
    game.Boot();
    struct Case {
        int seats;
        std::vector<int> capacity;
    };
    const std::vector<Case> cases = {{2, {1, 1, 0, 0, 0, 0, 0}}, {9, {2, 2, 1, 1, 1, 1, 1}}, {24, {4, 4, 4, 3, 3, 3, 3}}};
    for (const Case& c : cases) {
        for (int id = 0; id < test::CHAIRS; ++id) {
            LiftView* chair = LiftMgr::Instance().GetLiftView(0, id);
            ASSERT_NE(chair, nullptr);
            chair->RefreshLevel(c.seats);
            const int expected = c.capacity[static_cast<std::size_t>(id)];
            EXPECT_EQ(chair->capacity, expected) << "L " << c.seats << " chair " << id;
            EXPECT_EQ(chair->CanEnter(), expected > 0);
            for (int model = 0; model < static_cast<int>(chair->liftList.size()); ++model)
                EXPECT_EQ(chair->liftList[static_cast<std::size_t>(model)]->ActiveSelf(), model + 1 == expected);
        }
    }
}

}  // namespace
}  // namespace sp
