/*
 * Checks the rewarded-video milestones, the saved count and first start time, and the level range
 * text. The milestone cases place the manual clock at an offset from FirstTime, set the count
 * directly and look at what the journal gained.
 */
#include "services/GpLog.h"

#include "core/SocialSdkMgr.h"
#include "platform/device/Clock.h"
#include "support/EventNames.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

namespace sp {
namespace {

constexpr std::int64_t HOUR = 3600;

TEST(GpLogTest, MilestonesFollowTheCountAndTheTimeSinceTheFirstStart) {
    struct Case {
        int count;
        std::int64_t elapsed;
        std::vector<std::string> events;
    };
    // The limits are inclusive: at 86400 s (24 h) the tenth video still sends 10th_rewarded, and
    // at 259200 s (72 h) the fifteenth still counts, but one second later it does not. A clock set
    // back before the first start counts as early. The twentieth has no time limit here.
    const std::vector<Case> cases = {
        {10, 23 * HOUR, {"10th_rewarded", "10th_rv_first_48h"}},
        {10, 86400, {"10th_rewarded", "10th_rv_first_48h"}},
        {10, 30 * HOUR, {"10th_rv_first_48h"}},
        {10, 49 * HOUR, {}},
        {10, -5 * HOUR, {"10th_rewarded", "10th_rv_first_48h"}},
        {15, 259200, {"15th_rv_first_72h"}},
        {15, 259201, {}},
        {15, -HOUR, {"15th_rv_first_72h"}},
        {20, 1000 * HOUR, {"20th_rewarded"}},
        {21, HOUR, {}},
        {9, HOUR, {}},
    };
    for (const Case& c : cases) {
        GameHarness game;
        game.Boot();
        game.Tick(2);
        GpLog& log = GpLog::Instance();
        Clock::UseManual(log.FirstTime() + c.elapsed);
        // Start-up may already have written events, so just the names added after this point are
        // compared.
        const auto before = test::AppEventNames(game.Events()).size();
        log.SetRewardCount(c.count);
        const auto names = test::AppEventNames(game.Events());
        EXPECT_EQ(std::vector<std::string>(names.begin() + static_cast<std::ptrdiff_t>(before), names.end()), c.events)
            << c.count << " after " << c.elapsed << " s";
        EXPECT_EQ(game.Store().Get(GpLog::REWARD_COUNT_KEY).value_or(StoreValue{0}), StoreValue{c.count});
    }
}

TEST(GpLogTest, TheCountAndTheFirstStartSurviveARestart) {
    GameHarness game;
    game.Boot();
    const std::int64_t first = GpLog::Instance().FirstTime();
    EXPECT_EQ(first, GameHarness::Options{}.now);
    GpLog::Instance().SetRewardCount(4);
    // Moving the clock makes a first start time rewritten by the restart differ from the saved
    // one.
    Clock::UseManual(first + 5 * HOUR);
    game.Restart();
    EXPECT_EQ(GpLog::Instance().FirstTime(), first);
    EXPECT_EQ(GpLog::Instance().RewardCount(), 4);
}

TEST(GpLogTest, LevelRangeIsThatOfTheCurrentPlayerLevel) {
    GameHarness game(GameHarness::Options::WithSaved({{"Grade", 23}}));
    game.Boot();
    EXPECT_EQ(GpLog::Instance().GetLevelRange(), "21-30");
}

}  // namespace
}  // namespace sp
