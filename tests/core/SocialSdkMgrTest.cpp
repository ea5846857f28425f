/*
 * Follows analytics events from SocialSdkMgr to the harness's event service, before and after the
 * service reports that it is ready. DeliverEvents() is the turning point: held events are flushed
 * there, and later ones go straight through. The last test covers the separate link between hiding
 * the game and the time scale.
 */
#include "core/SocialSdkMgr.h"

#include "platform/loop/Time.h"

#include "support/EventNames.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

namespace sp {
namespace {

TEST(SocialSdkMgrTest, EventsBeforeTheLogIsReadyAreHeldThenSentParameterlessFirst) {
    GameHarness game;
    SocialSdkMgr& social = SocialSdkMgr::Instance();
    social.Init();
    social.LogEvent("with_text", "placement", std::string("world_0_tree_1"));
    social.LogEvent("plain_a");
    social.LogEvent("with_number", "level", std::int64_t{7});
    social.LogEvent("plain_b");
    // A second start (the start-up order calls Init again) starts no second initialisation.
    social.Init();
    EXPECT_TRUE(test::AppEventNames(game.Events()).empty());
    // Nothing has been sent, yet all four events are counted as held, so the repeated Init() has
    // not dropped any.
    EXPECT_EQ(social.HeldCount(), 4);

    game.Events().DeliverEvents();
    // The flush sends the two events without parameters first, then the two with them, and keeps
    // the logging order inside both groups.
    EXPECT_EQ(test::AppEventNames(game.Events()),
              (std::vector<std::string>{"plain_a", "plain_b", "with_text", "with_number"}));
    EXPECT_EQ(social.HeldCount(), 0);
    EXPECT_EQ(social.SentCount(), 4);
    const auto number = test::EntriesNamed(game.Events(), "with_number");
    ASSERT_EQ(number.size(), 1u);
    EXPECT_EQ(number[0].params.at("level"), EventValue{std::int64_t{7}});

    // Once ready, an event goes out at once.
    social.LogEvent("plain_c");
    EXPECT_EQ(test::AppEventNames(game.Events()).back(), "plain_c");
}

TEST(SocialSdkMgrTest, AFocusGainReportsAnActivationOnceReady) {
    GameHarness game;
    SocialSdkMgr& social = SocialSdkMgr::Instance();
    social.OnPause(false);
    EXPECT_TRUE(game.Events().Entries().empty());
    social.OnPause(true);
    game.Events().DeliverEvents();
    social.OnPause(true);
    // The loss of focus adds no activation. The two gains, one before delivery and one after it,
    // give two.
    EXPECT_EQ(test::EntriesNamed(game.Events(), "app_activated").size(), 2u);
}

TEST(SocialSdkMgrTest, CoveringTheGameStopsTheSimulationClock) {
    GameHarness game;
    SocialSdkMgr::Instance().OnHideGame(false);
    // The argument tells whether the game is shown: false sets the scale to 0, true brings it back
    // to 1.
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    SocialSdkMgr::Instance().OnHideGame(true);
    EXPECT_EQ(Time::TimeScale(), 1.0f);
}

}  // namespace
}  // namespace sp
