/*
 * Drives the settings window and the rating prompt through a headless game and checks what the
 * player would see, hear and feel. Each test turns saved values into harness options, boots,
 * presses buttons or raises the level, lets time pass, then reads back windows, stored keys or
 * recorded device requests. Where Devices is used, it is declared after the harness and before
 * Boot, so requests are recorded from startup on and the devices are detached before the harness
 * is destroyed.
 */
#include "core/LocalSave.h"
#include "core/SettingsMgr.h"
#include "economy/CurrencyMgr.h"
#include "economy/DataMgr.h"
#include "economy/FacilityMgr.h"
#include "economy/GradeMgr.h"
#include "economy/RateMgr.h"
#include "platform/desktop/FeedbackPageRating.h"
#include "platform/headless/HeadlessAudio.h"
#include "platform/headless/HeadlessVibration.h"
#include "platform/scene/Node.h"
#include "platform/ui/Toggle.h"
#include "support/GameHarness.h"
#include "ui/WindowMgr.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace sp {
namespace {

using Options = GameHarness::Options;

constexpr const char* MAIN = "MainWindow";
constexpr const char* SETTING = "SettingWindow";
constexpr const char* RATING = "RatingWindow";

// Headless sound and vibration that record what the game asked for.
class Devices {
public:
    // The members are built before this body runs, so the registered addresses point at finished
    // objects. They hold only while this instance stays where it is.
    Devices() {
        AudioBackend::Set(&audio);
        VibrationDevice::Set(&vibration);
    }
    // Runs before audio and vibration are destroyed, so neither registration is left pointing at a
    // dead object.
    ~Devices() {
        VibrationDevice::Set(nullptr);
        AudioBackend::Set(nullptr);
    }
    int Played(const std::string& clip) const {
        return static_cast<int>(std::count_if(audio.Requests().begin(), audio.Requests().end(), [&](const auto& r) {
            return r.kind == HeadlessAudio::RequestKind::PlayOnce && r.clip == clip;
        }));
    }

    HeadlessAudio audio;
    HeadlessVibration vibration;
};

// The tutorial is finished, so no overlay stands in front of the buttons.
Options Player(GameHarness::SavedValues extra = {}) {
    GameHarness::SavedValues saved;
    for (int id = 0; id <= 16; ++id) saved.emplace_back("GuideKey" + std::to_string(id), 1);
    for (auto& value : extra) saved.push_back(std::move(value));
    return Options::WithSaved(saved);
}

// False covers a missing node and a node without a Toggle as well as a switch that is off.
bool ToggleOn(GameHarness& game, const std::string& path) {
    Node* node = game.UiNode(SETTING, path);
    return node && node->GetComponent<Toggle>() && node->GetComponent<Toggle>()->IsOn();
}

TEST(SettingWindowTest, TheGearOpensTheSwitchesAsStoredWithoutPostingAnything) {
    // Only vibration is stored, as off; music has no saved value, so its switch shows the default.
    GameHarness game(Player({{SettingsMgr::VIRATE_KEY, 0}}));
    Devices devices;
    game.Boot();
    game.Bus().Clear();
    ASSERT_TRUE(game.Press(MAIN, "top/BtnSetting"));
    game.Tick();
    ASSERT_TRUE(WindowMgr::Instance().IsOpen(SETTING));
    EXPECT_FALSE(ToggleOn(game, "Bg/TogVibration"));
    EXPECT_TRUE(ToggleOn(game, "Bg/TogSound"));
    EXPECT_FALSE(game.IsShown(SETTING, "ForTest"));
    // Counts cannot be negative, so a sum of 0 means neither message was posted: putting the
    // switches into their stored positions must not look like a change by the player.
    EXPECT_EQ(game.Bus().Count(SendType::VibrationStateChange) + game.Bus().Count(SendType::MusicStateChange), 0);
    EXPECT_EQ(game.TextOf(SETTING, "Bg/TogSound/Label"), "Music");

    EXPECT_TRUE(game.Press(SETTING, "BtnClose"));
    game.AdvanceSeconds(1);
    EXPECT_FALSE(WindowMgr::Instance().IsOpen(SETTING));
}

TEST(SettingWindowTest, EachSwitchTurnsOffAtOnceAndStaysOffAfterARestart) {
    struct Case {
        const char* path;
        const char* key;
        // Reads the setting where it takes effect, apart from the drawn toggle and the saved key.
        // Sound is read from the audio backend; vibration is asked of SettingsMgr, so that case
        // ignores its argument.
        bool (*on)(const Devices&);
    };
    const Case cases[] = {
        {"Bg/TogSound", SettingsMgr::MUSIC_KEY, [](const Devices& d) { return !d.audio.MusicMuted(); }},
        {"Bg/TogVibration", SettingsMgr::VIRATE_KEY, [](const Devices&) { return SettingsMgr::Instance().OpenVibration(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        GameHarness game(Player());
        Devices devices;
        game.Boot();
        ASSERT_TRUE(c.on(devices));
        ASSERT_TRUE(game.Press(MAIN, "top/BtnSetting"));
        game.Tick();

        ASSERT_TRUE(game.Press(SETTING, c.path));
        EXPECT_FALSE(ToggleOn(game, c.path));
        EXPECT_FALSE(c.on(devices));
        // The fallback is the opposite of the expected value, so a key that was never written
        // fails the check. The check after switching back on uses false for the same reason.
        EXPECT_EQ(LocalSave::GetBool(c.key, true), false);

        game.Restart();
        // Checked before the window is opened again, so the stored value has to be applied by the
        // startup itself and not by the window.
        EXPECT_FALSE(c.on(devices));
        ASSERT_TRUE(game.Press(MAIN, "top/BtnSetting"));
        game.Tick();
        EXPECT_FALSE(ToggleOn(game, c.path));

        // And back on.
        ASSERT_TRUE(game.Press(SETTING, c.path));
        EXPECT_TRUE(ToggleOn(game, c.path));
        EXPECT_TRUE(c.on(devices));
        EXPECT_EQ(LocalSave::GetBool(c.key, false), true);
    }
}

TEST(SettingWindowTest, APurchasePlaysTheUpgradeSoundAndVibratesOnlyWhileSwitchedOn) {
    struct Case {
        bool music;
        bool vibration;
    };
    for (const Case c : {Case{true, true}, Case{false, true}, Case{true, false}, Case{false, false}}) {
        SCOPED_TRACE(testing::Message() << "music " << c.music << ", vibration " << c.vibration);
        GameHarness game(Player({{"Gold", std::string("1e12")},
                                 {"Grade", 30},
                                 {SettingsMgr::MUSIC_KEY, c.music ? 1 : 0},
                                 {SettingsMgr::VIRATE_KEY, c.vibration ? 1 : 0}}));
        Devices devices;
        game.Boot();
        // At level 30 the main screen first tells of the world that can now be bought.
        ASSERT_TRUE(game.Press("UnlockNewWorldWindow", "button/btnYes"));
        game.AdvanceSeconds(0.5);
        // Drops whatever startup and closing the notice asked for, so the counts below belong to
        // the two purchases alone.
        devices.audio.ClearRequests();
        devices.vibration.Clear();

        // A park upgrade from the main screen, then a facility of the upgrade lists.
        ASSERT_TRUE(game.Press(MAIN, "BtnTicket"));
        ASSERT_EQ(DataMgr::Instance().GetCurrentDatas().ticketData->Level(), 1);
        UpgradeData* office = FacilityMgr::Instance().GetFacilityDataByName(0, "TicketOffice");
        ASSERT_TRUE(office && office->CanUpgrade());
        // This purchase goes through the data object and not a button, so its sound and vibration
        // must come from the upgrade itself.
        office->TryUpgrade();
        ASSERT_EQ(office->level(), 1);

        EXPECT_EQ(devices.Played("GradeUp"), c.music ? 2 : 0);
        // One light impact for each of the two purchases, or an empty list. Comparing whole lists
        // also fails on an extra or different haptic.
        const std::vector<HapticType> light(c.vibration ? 2 : 0, HapticType::LightImpact);
        EXPECT_EQ(devices.vibration.Requests(), light);
    }
}

// Level 2 with the experience for level 3 waiting; the two quiet minutes of a run have passed.
Options QualifiesForRating() { return Player({{"Grade", 2}}); }

// Time has to pass before the level changes: a level reached during the quiet start brings no
// prompt. The extra second steps clear of the limit itself.
void ReachLevelThree(GameHarness& game) {
    game.AdvanceSeconds(RateMgr::QUIET_START + 1);
    GradeMgr::Instance().SetCurGrade(3);
    game.Tick();
}

TEST(RatingWindowTest, LevelThreeOpensThePromptAndCountsItOnlyThen) {
    GameHarness game(QualifiesForRating());
    Devices devices;
    game.Boot();
    GradeMgr::Instance().SetCurGrade(3);  // in the quiet start: neither shown nor counted
    game.Tick();
    EXPECT_FALSE(WindowMgr::Instance().IsOpen(RATING));
    EXPECT_EQ(RateMgr::Instance().RateCount(), 0);

    game.AdvanceSeconds(RateMgr::QUIET_START + 1);
    // The level already stands at 3 from the quiet start, so it takes a further rise to bring up
    // the prompt.
    GradeMgr::Instance().SetCurGrade(4);
    game.Tick();
    ASSERT_TRUE(WindowMgr::Instance().IsOpen(RATING));
    EXPECT_EQ(LocalSave::GetInt(RateMgr::RATE_COUNT_KEY, 0), 1);
    EXPECT_EQ(game.TextOf(RATING, "txtTitle"), "Do you like the game?");
    EXPECT_EQ(game.TextOf(RATING, "button/btnYes/Text"), "Yes");
    EXPECT_EQ(game.TextOf(RATING, "button/btnClose/Text"), "No");

    // "No" closes; the next prompt still comes at its level.
    EXPECT_TRUE(game.Press(RATING, "button/btnClose"));
    game.AdvanceSeconds(1);
    EXPECT_FALSE(WindowMgr::Instance().IsOpen(RATING));
    // The recording was not cleared since startup and \"No\" is the only button pressed, so
    // exactly one click is expected.
    EXPECT_EQ(devices.Played("Click"), 1);
    EXPECT_EQ(RateMgr::Instance().RateCount(), 1);
}

TEST(RatingWindowTest, APromptWhoseWindowCannotOpenIsNotCounted) {
    GameHarness game(QualifiesForRating());
    game.Boot();
    // Stands in for the real opener and reports failure. It must be in place before the level
    // rises, because that is when the prompt is tried.
    RateMgr::Instance().SetWindowOpener([] { return false; });
    ReachLevelThree(game);
    EXPECT_EQ(RateMgr::Instance().RateCount(), 0);
    // Not even a zero is written: the key stays absent from the store.
    EXPECT_FALSE(game.Store().Get(RateMgr::RATE_COUNT_KEY).has_value());
}

TEST(RatingWindowTest, YesOpensThePlatformDialog) {
    // Declared before the harness, so it is destroyed after it and outlives the game that calls
    // it.
    LogRatingService dialog;
    GameHarness game(QualifiesForRating());
    Devices devices;
    RatingService::Set(&dialog);
    game.Boot();
    ReachLevelThree(game);
    ASSERT_TRUE(game.Press(RATING, "button/btnYes"));
    game.AdvanceSeconds(1);
    RatingService::Set(nullptr);
    EXPECT_EQ(dialog.RequestCount(), 1);
    EXPECT_FALSE(WindowMgr::Instance().IsOpen(RATING));
    EXPECT_EQ(devices.Played("Click"), 1);
}

TEST(RatingWindowTest, WithoutAFeedbackPageYesThanksThePlayerAndOpensNothing) {
    // /bin/false does nothing but exit with a failure status, so running it could not bring up a
    // page on the test machine.
    FeedbackPageRating noPage("", "/bin/false");
    GameHarness game(QualifiesForRating());
    RatingService::Set(&noPage);
    game.Boot();
    ReachLevelThree(game);
    ASSERT_TRUE(game.Press(RATING, "button/btnYes"));
    game.Tick();
    EXPECT_TRUE(noPage.WaitForOpeners().empty());
    // Unlike with the platform dialog, the window stays open after \"Yes\": the title turns into
    // thanks, the yes button goes, and the close button, now \"OK\", is the way out.
    EXPECT_TRUE(WindowMgr::Instance().IsOpen(RATING));
    EXPECT_EQ(game.TextOf(RATING, "txtTitle"), "Thank you for playing!");
    EXPECT_FALSE(game.IsShown(RATING, "button/btnYes"));
    EXPECT_EQ(game.TextOf(RATING, "button/btnClose/Text"), "OK");
    EXPECT_TRUE(game.Press(RATING, "button/btnClose"));
    game.AdvanceSeconds(1);
    RatingService::Set(nullptr);
    EXPECT_FALSE(WindowMgr::Instance().IsOpen(RATING));
}

}  // namespace
}  // namespace sp
