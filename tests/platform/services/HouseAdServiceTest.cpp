// The desktop's own advertisements as the game sees them through the service interface, on a
// clock the test moves by hand.
#include "platform/services/HouseAdService.h"

#include "platform/config/Settings.h"
#include "platform/log/Log.h"
#include "platform/loop/Time.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace sp {
namespace {

// Half the reference size on each axis, so a press that skipped the scaling would land in the
// wrong place.
constexpr Vec2 SCREEN{540, 960};

// Holds a service whose clock is the member now, and one list of events shared by all the objects
// a test loads through Loaded.
class HouseAdServiceTest : public ::testing::Test {
protected:
    // An open card changes the global time scale, so it is reset on both sides of a test.
    void SetUp() override { Time::Reset(); }
    void TearDown() override { Time::Reset(); }

    // An object of the kind with its events written down as they arrive, loaded.
    std::unique_ptr<AdObject> Loaded(AdFormat format) {
        auto ad = service.Create(format, "unit");
        ad->SetListener([this](const AdEvent& e) { events.push_back(std::string(AdEventKindName(e.kind))); });
        ad->Load();
        Wait(service.Timing().loadSeconds);
        // Drops the "Loaded" event, and whatever came before it, so a test compares only what
        // follows. Load every object before showing the first, or its events are lost.
        events.clear();
        return ad;
    }

    // Moves the clock on and lets the frame hand the events over.
    void Wait(double seconds) {
        // The clock moves first, so the delivery sees the new time. Wait(0) delivers what is
        // pending without moving the clock.
        now += seconds;
        service.DeliverEvents();
    }

    // A press at a point of the reference screen (y downwards), on a half-size screen.
    bool PressAt(float x, float y) {
        // Scales to the screen and turns y over, as the service takes y upwards: the reference
        // point (540, 1900) becomes (270, 10).
        return service.Press({x / HouseAdLayout::WIDTH * SCREEN.x, (1 - y / HouseAdLayout::HEIGHT) * SCREEN.y}, SCREEN);
    }
    bool PressRect(const HouseAdRect& r) { return PressAt(r.x + r.width / 2, r.y + r.height / 2); }

    // Declared before the service, as is the counter below, because the functions handed to the
    // service read them.
    double now = 100;
    int contentAsked = 0;
    HouseAdService service{[this](AdFormat) {
                               ++contentAsked;
                               HouseAdContent content;
                               // Each request gets a new number, "tip 1", then "tip 2", which lets
                               // a test see that the content was changed.
                               content.title = "tip " + std::to_string(contentAsked);
                               return content;
                           },
                           HouseAdTiming{}, [this] { return now; }};
    std::vector<std::string> events;
};

TEST_F(HouseAdServiceTest, LoadingTakesAMomentAndIsReportedInsideAFrame) {
    auto ad = service.Create(AdFormat::Rewarded, "unit");
    ad->SetListener([this](const AdEvent& e) { events.push_back(std::string(AdEventKindName(e.kind))); });
    ad->Load();
    // Moves the clock without a delivery, unlike Wait, to show that time alone does not finish the
    // loading.
    now += service.Timing().loadSeconds;
    EXPECT_FALSE(ad->IsLoaded()) << "nothing arrives outside a frame";
    EXPECT_TRUE(events.empty());
    service.DeliverEvents();
    EXPECT_TRUE(ad->IsLoaded());
    EXPECT_EQ(events, std::vector<std::string>{"Loaded"});
}

// A video counts its seconds down; its reward comes only at the end, and closing before that
// says "no reward" for a moment and then closes without one.
TEST_F(HouseAdServiceTest, AVideoRewardsOnlyAViewerWhoWaitsForTheEnd) {
    struct Case {
        const char* name;
        // Seconds from showing the card to the press on its close button; the countdown lasts 5.
        double closeAfter;
        std::vector<std::string> events;
    };
    const std::vector<Case> cases = {
        {"closed at once", 0.1, {"Opening", "Closed"}},
        {"closed a second before the end", 4.0, {"Opening", "Closed"}},
        {"closed after the end", 5.5, {"Opening", "EarnedReward", "Closed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto ad = Loaded(AdFormat::Rewarded);
        ad->Show();
        ASSERT_NE(service.OpenCard(), nullptr);
        EXPECT_TRUE(service.OpenCard()->CanClose()) << "a video can be closed from the start";
        Wait(c.closeAfter);
        const bool early = c.closeAfter < service.Timing().rewardSeconds;
        // Closing after 4 seconds leaves 1; after 5.5 the countdown stays at 0 and does not go
        // negative. The tolerance absorbs rounding in the summed clock.
        EXPECT_NEAR(service.OpenCard()->secondsLeft, early ? 5 - c.closeAfter : 0, 1e-9);
        EXPECT_EQ(service.OpenCard()->phase, early ? HouseCardPhase::Counting : HouseCardPhase::Done);
        const HouseAdLayout layout = HouseAdLayout::For(AdFormat::Rewarded);
        // True means the card took the press, not that it is gone already.
        EXPECT_TRUE(PressRect(layout.close));
        if (early) {
            ASSERT_NE(service.OpenCard(), nullptr) << "the card first says that nothing was earned";
            EXPECT_EQ(service.OpenCard()->phase, HouseCardPhase::ClosedEarly);
            // The notice cannot be closed by hand; it goes away by itself after
            // closedEarlySeconds.
            EXPECT_FALSE(service.OpenCard()->CanClose());
            Wait(service.Timing().closedEarlySeconds / 2);
            EXPECT_NE(service.OpenCard(), nullptr);
            // Waiting out the rest of the countdown on the notice earns nothing either.
            Wait(10);
        } else {
            // Delivers "Closed" without moving the clock; in the other branch Wait does this.
            service.DeliverEvents();
        }
        EXPECT_EQ(service.OpenCard(), nullptr);
        EXPECT_EQ(events, c.events);
        events.clear();
    }
}

TEST_F(HouseAdServiceTest, AnEarnedVideoAlsoClosesFromItsLargeButton) {
    auto ad = Loaded(AdFormat::Rewarded);
    ad->Show();
    const HouseAdLayout layout = HouseAdLayout::For(AdFormat::Rewarded);
    Wait(2);
    // The large button's place is pressed 2 seconds in, and the card must go on counting.
    PressRect(layout.button);
    EXPECT_EQ(service.OpenCard()->phase, HouseCardPhase::Counting) << "the button is not there before the end";
    // 2 and 3 seconds make up the full 5, so the reward is due in this very delivery.
    Wait(3);
    EXPECT_EQ(events, (std::vector<std::string>{"Opening", "EarnedReward"})) << "the reward comes at the end";
    PressRect(layout.button);
    Wait(0);
    EXPECT_EQ(service.OpenCard(), nullptr);
    EXPECT_EQ(events, (std::vector<std::string>{"Opening", "EarnedReward", "Closed"}));
}

TEST_F(HouseAdServiceTest, AnInterstitialClosesOnlyAfterTwoSeconds) {
    auto ad = Loaded(AdFormat::Interstitial);
    ad->Show();
    const HouseAdLayout layout = HouseAdLayout::For(AdFormat::Interstitial);
    Wait(1.9);
    EXPECT_FALSE(service.OpenCard()->CanClose());
    // The card takes the press although it cannot close yet; the checks below show that it stays
    // open.
    EXPECT_TRUE(PressRect(layout.close));
    Wait(0);
    ASSERT_NE(service.OpenCard(), nullptr);
    // 1.9 and 0.1 reach the two seconds exactly, so the limit itself already allows closing.
    Wait(0.1);
    EXPECT_TRUE(service.OpenCard()->CanClose());
    PressRect(layout.close);
    Wait(0);
    EXPECT_EQ(service.OpenCard(), nullptr);
    EXPECT_EQ(events, (std::vector<std::string>{"Opening", "Closed"}));
}

TEST_F(HouseAdServiceTest, TheGameStandsStillUnderACardAndGetsItsOwnSpeedBack) {
    // A speed other than the usual 1 tells giving back the old value apart from a plain reset to
    // 1.
    Time::SetTimeScale(2);
    auto ad = Loaded(AdFormat::Interstitial);
    ad->Show();
    EXPECT_EQ(Time::TimeScale(), 0);
    // The card's own countdown runs on the clock given to the service, so it goes on while the
    // game stands still.
    Wait(3);
    EXPECT_EQ(Time::TimeScale(), 0);
    PressRect(HouseAdLayout::For(AdFormat::Interstitial).close);
    // The speed is back right after the press, before another delivery.
    EXPECT_EQ(Time::TimeScale(), 2);
}

TEST_F(HouseAdServiceTest, AnOpenCardTakesEveryPressTheBannerOnlyItsStrip) {
    EXPECT_FALSE(PressAt(540, 1900)) << "nothing on the screen yet";
    auto banner = Loaded(AdFormat::Banner);
    banner->Show();
    ASSERT_NE(service.ShownBanner(), nullptr);
    EXPECT_TRUE(PressAt(540, 1900));
    // At this x the strip begins somewhere between 1800 and 1900; presses above it go on to the
    // game.
    EXPECT_FALSE(PressAt(540, 1800));
    EXPECT_FALSE(PressAt(540, 960));

    auto video = Loaded(AdFormat::Rewarded);
    video->Show();
    // The middle, two opposite corners and a point that the banner alone let through: under a card
    // none of them reaches the game.
    for (const Vec2 p : {Vec2{540, 960}, Vec2{10, 10}, Vec2{1070, 1910}, Vec2{540, 1800}})
        EXPECT_TRUE(PressAt(p.x, p.y)) << p.x << "," << p.y;
    EXPECT_EQ(service.OpenCard()->phase, HouseCardPhase::Counting) << "only the close button closes it";
}

TEST_F(HouseAdServiceTest, ASecondCardFailsToShowAndItsAdStaysLoaded) {
    auto first = Loaded(AdFormat::Interstitial);
    auto second = Loaded(AdFormat::Rewarded);
    first->Show();
    // One card is open already, so this show must fail and leave the first card in place.
    second->Show();
    Wait(0);
    EXPECT_EQ(service.OpenCard()->format, AdFormat::Interstitial);
    EXPECT_EQ(events, (std::vector<std::string>{"Opening", "FailedToShow"}));
    // A failed show does not use the advertisement up, so it can be shown later without loading
    // again.
    EXPECT_TRUE(second->IsLoaded());
    EXPECT_FALSE(first->IsLoaded()) << "an advertisement shows once";
}

TEST_F(HouseAdServiceTest, TheBannerChangesNowAndThenAndGoesWithItsObject) {
    auto banner = Loaded(AdFormat::Banner);
    banner->Show();
    ASSERT_NE(service.ShownBanner(), nullptr);
    const std::string first = service.ShownBanner()->content.title;
    // Half the interval must keep the content; the second half completes it and brings the next
    // tip.
    Wait(service.Timing().bannerRotateSeconds / 2);
    EXPECT_EQ(service.ShownBanner()->content.title, first);
    Wait(service.Timing().bannerRotateSeconds / 2);
    EXPECT_NE(service.ShownBanner()->content.title, first);
    // The banner belongs to its object and goes at once, without a delivery.
    banner.reset();
    EXPECT_EQ(service.ShownBanner(), nullptr);
}

TEST_F(HouseAdServiceTest, ACardWhoseObjectIsDroppedStillClosesAndGivesTheSpeedBack) {
    auto ad = Loaded(AdFormat::Rewarded);
    ad->Show();
    // Dropped before any delivery, so even the "Opening" event finds no listener; the list checked
    // at the end stays empty.
    ad.reset();
    // Past the 5 seconds of the countdown, so the press below closes the card directly, without
    // the notice.
    Wait(6);
    PressRect(HouseAdLayout::For(AdFormat::Rewarded).close);
    Wait(0);
    EXPECT_EQ(service.OpenCard(), nullptr);
    EXPECT_EQ(Time::TimeScale(), 1);
    EXPECT_TRUE(events.empty());
}

// The cards' seconds come from the settings file; a value no player could sit through (or a
// negative one) is refused with a warning and the usual one is kept.
TEST(HouseAdTimingTest, ComesFromTheSettingsWithinBounds) {
    TempDir dir("house-ad-timing");
    // 8 is accepted, -1 lies below the lower bound and 3600 above the upper one of 10. The stream
    // closes with the statement, so the file is complete before it is loaded.
    std::ofstream(dir / "settings.json")
        << R"({"ads": {"house": {"reward_seconds": 8, "interstitial_close_seconds": -1, "load_seconds": 3600}}})";
    // Started before loading, so a warning is caught whether it comes from Load or from
    // FromSettings.
    LogCapture logs;
    Settings::Load(dir / "settings.json", std::nullopt);
    const HouseAdTiming timing = HouseAdTiming::FromSettings();
    // The timing is a value of its own by now, so the global settings can be cleared before the
    // checks, and a failing check leaves nothing behind.
    Settings::Reset();
    EXPECT_EQ(timing.rewardSeconds, 8);
    // Compared with a default HouseAdTiming instead of a number, so the test still holds when the
    // usual value changes.
    EXPECT_EQ(timing.interstitialCloseSeconds, HouseAdTiming{}.interstitialCloseSeconds);
    EXPECT_EQ(timing.loadSeconds, HouseAdTiming{}.loadSeconds);
    EXPECT_TRUE(logs.Contains(LogLevel::Warning, "ads.house.interstitial_close_seconds should lie between 0 and 30"));
    EXPECT_TRUE(logs.Contains(LogLevel::Warning, "ads.house.load_seconds should lie between 0 and 10"));
}

}  // namespace
}  // namespace sp
