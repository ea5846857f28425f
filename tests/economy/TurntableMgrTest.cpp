/*
 * Checks the eight prizes of the turntable: diamonds are fixed by slot, while gold is a random
 * share of the current earning rate. The fixture starts the grade manager before the turntable,
 * and the tests then trigger a refresh, by a CheckOffline message or a grade change, before
 * reading the items.
 */
#include "economy/TurntableMgr.h"

#include "support/FreshRun.h"
#include "core/Send.h"
#include "economy/GradeMgr.h"
#include "economy/OfflineMgr.h"

#include <gtest/gtest.h>

#include <set>

namespace sp {
namespace {

using test::Local;

class TurntableMgrTest : public ::testing::Test {
protected:
    TurntableMgrTest() : run("UTC", Local(2026, 1, 1, 12)) {
        GradeMgr::Instance().Init();
        TurntableMgr::Instance().Init();
    }
    test::FreshRun run;
};

TEST_F(TurntableMgrTest, GoldSlotsFollowTheEarningRateEachWithItsOwnFactor) {
    Send::SendMsg(SendType::CheckOffline, {});
    const auto items = TurntableMgr::Instance().GetTurntableItems();
    ASSERT_EQ(items.size(), 8u);
    std::set<double> golds;
    const double diamonds[] = {10, 20, 30, 10};
    for (const TurntableItem& item : items) {
        if (item.Id() % 2 == 0) {
            EXPECT_EQ(item.Type(), TurnbableRewardType::Diamond);
            // Even slots map to the list by half their id: slot 4 reads entry 2, which is 30.
            EXPECT_EQ(item.RewardCount(), diamonds[item.Id() / 2]);
            continue;
        }
        EXPECT_EQ(item.Type(), TurnbableRewardType::Coin);
        // The bounds are 0.8 and 1.5 times a rate of 11000, with a small margin for rounding.
        EXPECT_GE(item.RewardCount(), 8800.0 * (1 - 1e-6));
        EXPECT_LE(item.RewardCount(), 16500.0 * (1 + 1e-6));
        golds.insert(item.RewardCount());
    }
    // The set drops equal amounts, so four entries mean that the four gold slots did not share one
    // factor.
    EXPECT_EQ(golds.size(), 4u);
}

TEST_F(TurntableMgrTest, ALevelUpRerollsAtTheNewRate) {
    GradeMgr::Instance().SetCurGrade(25);
    // Read after the grade change, so amounts rolled at the old rate would miss the range.
    const double earn = OfflineMgr::Instance().GetEarn();
    for (const TurntableItem& item : TurntableMgr::Instance().GetTurntableItems()) {
        if (item.Type() != TurnbableRewardType::Coin) continue;
        EXPECT_GE(item.RewardCount(), earn * 0.8 * (1 - 1e-6));
        EXPECT_LE(item.RewardCount(), earn * 1.5 * (1 + 1e-6));
    }
}

}  // namespace
}  // namespace sp
