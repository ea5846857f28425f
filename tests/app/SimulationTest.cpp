// A simulated player who comes back a few times a day, against the offline rules of the game.
#include "app/simulate/Simulation.h"
#include "app/simulate/Strategy.h"
#include "economy/OfflineMgr.h"
#include "platform/config/Settings.h"
#include "platform/headless/ScriptedAdService.h"
#include "platform/store/MemoryStore.h"
#include "support/FreshRunTest.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace sp {
namespace {

class SimulationTest : public FreshRunTest {
protected:
    SimulationTest() {
        Settings::Load(SP_SOURCE_DIR "/resources/settings.json", std::nullopt);
        AdService::Set(&ads);
    }
    ScriptedAdService ads{AdScript::Ready};
    MemoryStore store;
};

TEST_F(SimulationTest, ReturnsCollectTheOfflineGoldAtEachReturnWithinTheOfflineRates) {
    // 24 returns a day: a ten-minute session, then fifty minutes away, every hour.
    auto strategy = MakeStrategy("returns:24");
    ASSERT_TRUE(strategy);
    const SimulationResult result = Simulation(store, *strategy, 3.0, 1).Run();

    ASSERT_EQ(result.returns.size(), 3u);
    EXPECT_EQ(result.offlineCollections, 3);
    // The best hourly rate of the level reached bounds every earlier return: rates grow with
    // the level.
    OfflineMgr& offline = OfflineMgr::Instance();
    offline.InitOfflineMoney();
    double bestRate = 0;
    for (int bucket = 0; bucket <= OfflineMgr::LAST_BUCKET; ++bucket)
        bestRate = std::max(bestRate, offline.GetOfflineMoney(bucket, 1.0));
    double total = 0;
    for (const auto& r : result.returns) {
        EXPECT_DOUBLE_EQ(r.awaySeconds, 3000.0);
        EXPECT_GT(r.gold, 0.0);
        EXPECT_LE(r.gold, r.awaySeconds / 3600.0 * bestRate);
        total += r.gold;
    }
    EXPECT_DOUBLE_EQ(result.offlineGold, total);
    // The timeline runs on through the time away.
    ASSERT_FALSE(result.timeline.empty());
    EXPECT_DOUBLE_EQ(result.timeline.back().hours, 3.0);
}

TEST_F(SimulationTest, APlayerWhoNeverLeavesCollectsNoOfflineGold) {
    auto strategy = MakeStrategy("greedy");
    const SimulationResult result = Simulation(store, *strategy, 0.05, 1).Run();
    EXPECT_EQ(result.offlineCollections, 0);
    EXPECT_TRUE(result.returns.empty());
    EXPECT_GT(result.timeline.back().level, 1);
}

}  // namespace
}  // namespace sp
