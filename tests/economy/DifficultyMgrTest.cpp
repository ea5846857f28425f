/*
 * Checks the difficulty factor of each world: ten table entries, then the computed value and the
 * error log for worlds outside the table.
 */
#include "economy/DifficultyMgr.h"

#include "platform/log/Log.h"
#include "support/FreshRunTest.h"

#include <gtest/gtest.h>

namespace sp {
namespace {

class DifficultyMgrTest : public FreshRunTest {
protected:
    void SetUp() override { DifficultyMgr::Instance().Init(); }
};

TEST_F(DifficultyMgrTest, TableEntriesAreSinglePrecisionFactors) {
    // Compared exactly, so the entries must stay floats: 1.1f differs from the double 1.1.
    const float expected[] = {1.0f, 1.0f, 1.1f, 1.2f, 1.3f, 1.5f, 1.7f, 1.8f, 1.9f, 2.0f};
    LogCapture log;
    for (int world = 0; world < 10; ++world)
        EXPECT_EQ(DifficultyMgr::Instance().GetDifficulty(world), expected[world]) << world;
    EXPECT_TRUE(log.Records().empty());
}

TEST_F(DifficultyMgrTest, MissingWorldLogsAndGrowsByATenth) {
    struct Case {
        int world;
        float factor;
    };
    // Outside the table the factor is 0.9 + 0.1 * world: world 10 gives 1.9, less than the 2.0 of
    // world 9, and world -1 gives 0.8.
    for (Case c : {Case{10, 1.9f}, Case{12, 2.1f}, Case{-1, 0.8f}}) {
        LogCapture log;
        EXPECT_FLOAT_EQ(DifficultyMgr::Instance().GetDifficulty(c.world), c.factor) << c.world;
        EXPECT_TRUE(log.Contains(LogLevel::Error, "do not add difficulty: " + std::to_string(c.world)));
    }
}

}  // namespace
}  // namespace sp
