/*
 * Runs a booted game with presses timed in seconds and checks what came of them in the JSON
 * report, the log and the live game data. FrameAt turns seconds into a frame number, RunFrames
 * makes the presses that fall due as frames pass, and ReportAfter puts the hit and missed counts
 * into the report. Finish comes after the last frame and before the counts are read, because it
 * settles the presses still left.
 */
#include "app/ScriptedPresses.h"

#include "app/HeadlessReport.h"
#include "economy/DataMgr.h"
#include "platform/loop/FrameLoop.h"
#include "support/GameHarness.h"
#include "ui/WindowMgr.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>

namespace sp {
namespace {

constexpr const char* MAIN = "MainWindow";

// Gold for an upgrade and the first tutorial steps done, so the upgrade buttons are shown.
GameHarness::Options GoldAndButtonsShown() {
    GameHarness::Options options;
    options.savedValues = {{"GuideKey0", 1}, {"GuideKey1", 1}, {"Gold", std::string("1000")}};
    return options;
}

// Only the frame and press counts are handed over. The ticket level and open windows come from the
// running game, so call this while the harness is alive.
nlohmann::json ReportAfter(GameHarness& game, const ScriptedPresses& presses) {
    RunStats stats;
    stats.frames = game.Host().Frames();
    stats.pressesHit = presses.Hit();
    stats.pressesMissed = presses.Missed();
    return BuildHeadlessReport(stats);
}

// Rounds instead of truncating: a quotient that lands just under a whole number would otherwise
// give one frame too few.
std::int64_t FrameAt(double seconds) { return std::llround(seconds / FrameLoop::STEP_SECONDS); }

TEST(ScriptedPressTest, ReadsWindowPathAndSeconds) {
    const auto press = ScriptedPress::Parse("MainWindow:top/btnSign@2.5");
    ASSERT_TRUE(press);
    EXPECT_EQ(press->window, "MainWindow");
    EXPECT_EQ(press->path, "top/btnSign");
    EXPECT_DOUBLE_EQ(press->seconds, 2.5);
    // The name leaves out the time.
    EXPECT_EQ(press->Name(), "MainWindow:top/btnSign");
    EXPECT_TRUE(ScriptedPress::Parse("MainWindow:BtnTicket@0"));
}

TEST(ScriptedPressTest, RefusesMalformedText) {
    // "inf" and "nan" are here because the standard number parsers accept both, and "5s" because
    // they stop quietly at the first character they can't use.
    for (const char* text : {"", "MainWindow", "MainWindow:BtnTicket", "MainWindow@5", "BtnTicket@5:MainWindow",
                             ":BtnTicket@5", "MainWindow:@5", "MainWindow:BtnTicket@", "MainWindow:BtnTicket@-1",
                             "MainWindow:BtnTicket@five", "MainWindow:BtnTicket@5s", "MainWindow:BtnTicket@inf",
                             "MainWindow:BtnTicket@nan"})
        EXPECT_FALSE(ScriptedPress::Parse(text)) << text;
}

TEST(ScriptedPressesTest, APressOnTheTicketButtonAtItsTimeBuysALevel) {
    GameHarness game(GoldAndButtonsShown());
    game.Boot();
    ScriptedPresses presses({{MAIN, "BtnTicket", 2}});
    EXPECT_EQ(ReportAfter(game, presses).at("worlds").at(0).at("ticket_level"), 0);

    // Not a frame early: the press is made once two seconds of frames have run.
    presses.RunFrames(game.Host(), FrameAt(2) - game.Host().Frames());
    // Boot's frames were subtracted, so the host has now run exactly FrameAt(2) frames and the
    // next one makes the press.
    EXPECT_EQ(DataMgr::Instance().GetCurrentDatas().ticketData->Level(), 0);
    presses.RunFrames(game.Host(), 1);
    presses.Finish(game.Host());

    const nlohmann::json report = ReportAfter(game, presses);
    EXPECT_EQ(report.at("worlds").at(0).at("ticket_level"), 1);
    EXPECT_EQ(report.at("presses"), (nlohmann::json{{"hit", 1}, {"missed", 0}}));
    EXPECT_EQ(game.Logs().Count(LogLevel::Warning, "press"), 0);
}

TEST(ScriptedPressesTest, AWindowInFrontCatchesThePressAndIsNamed) {
    GameHarness game(GoldAndButtonsShown());
    game.Boot();
    // A modal window dims the whole screen over the main one.
    WindowMgr::Instance().OpenWindow("GameOverWindow");
    game.AdvanceSeconds(1);

    // Pressed directly first, because the scripted run gives only counts and a log line, not the
    // kind of outcome.
    const PressOutcome outcome = PressControl(game.Host(), MAIN, "BtnTicket");
    EXPECT_EQ(outcome.kind, PressOutcome::Kind::CaughtBefore);
    EXPECT_EQ(outcome.caughtBy, "GameOverWindow");

    // A press at 0 s is already due, so Finish makes it without any RunFrames before it.
    ScriptedPresses presses({{MAIN, "BtnTicket", 0}});
    presses.Finish(game.Host());
    const nlohmann::json report = ReportAfter(game, presses);
    EXPECT_EQ(report.at("worlds").at(0).at("ticket_level"), 0);
    EXPECT_EQ(report.at("presses"), (nlohmann::json{{"hit", 0}, {"missed", 1}}));
    EXPECT_TRUE(game.Logs().Contains(
        LogLevel::Warning, "press MainWindow:BtnTicket at 0 s missed: GameOverWindow in front of it caught the press"));
    // Drawn by layer: the modal window over the main one, tips and the tutorial over both.
    EXPECT_EQ(report.at("open_windows"),
              (nlohmann::json{"MainWindow", "GameOverWindow", "EffectWindow", "GuideWindow"}));
}

TEST(ScriptedPressesTest, APressThatCannotReachItsControlIsMissedAndSaysWhy) {
    struct Case {
        ScriptedPress press;
        const char* warning;
    };
    // Each run lasts 2 s. The first three presses fall due at 1 s and fail on their target; the
    // last, at 30 s, is never due and is counted as missed by Finish.
    const std::vector<Case> cases = {
        {{MAIN, "BtnNoSuchThing", 1}, "press MainWindow:BtnNoSuchThing at 1 s missed: there is no control at that path"},
        {{"BattleWindow", "BtnStart", 1}, "press BattleWindow:BtnStart at 1 s missed: its window is not open"},
        {{MAIN, "Btns/BtnMap", 1}, "press MainWindow:Btns/BtnMap at 1 s missed: the control is hidden"},
        {{MAIN, "BtnTicket", 30}, "press MainWindow:BtnTicket at 30 s missed: the run ended at 2 s"},
    };
    for (const Case& c : cases) {
        // A new game for each case, so that no log line or level carries over from the one before.
        GameHarness game(GoldAndButtonsShown());
        game.Boot();
        ScriptedPresses presses({c.press});
        presses.RunFrames(game.Host(), FrameAt(2) - game.Host().Frames());
        presses.Finish(game.Host());
        EXPECT_EQ(presses.Hit(), 0) << c.warning;
        EXPECT_EQ(presses.Missed(), 1) << c.warning;
        EXPECT_TRUE(game.Logs().Contains(LogLevel::Warning, c.warning)) << c.warning;
        EXPECT_EQ(DataMgr::Instance().GetCurrentDatas().ticketData->Level(), 0) << c.warning;
    }
}

}  // namespace
}  // namespace sp
