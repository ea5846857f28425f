// Presses as the desktop window delivers them: to the interface first, the rest to the park.
#include "app/DesktopSession.h"
#include "core/LocalSave.h"
#include "core/TimeMgr.h"
#include "economy/OfflineMgr.h"
#include "park/LiftMgr.h"
#include "park/LiftView.h"
#include "platform/device/Clock.h"
#include "platform/input/Input.h"
#include "platform/look/Camera.h"
#include "platform/motion/PathFollower.h"
#include "platform/scene/Scene.h"
#include "platform/sdl/Offscreen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "support/GameHarness.h"
#include "platform/log/Log.h"
#include "tables/RefLanguage.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace sp {
namespace {

// Walks the whole scene depth first with its own stack, taking the last child first. An inactive
// node of the right name is passed over and the search goes on; nullptr means that no active one
// exists.
Node* FindInScene(std::string_view name) {
    std::vector<Node*> stack;
    for (const auto& root : Scene::Get().Roots()) stack.push_back(root.get());
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        if (n->Name() == name && n->ActiveInHierarchy()) return n;
        for (const auto& c : n->Children()) stack.push_back(c.get());
    }
    return nullptr;
}

// Boots a game against a 540 by 960 offscreen picture. The session is declared last and so
// destroyed first, while the host and renderer it was given still exist. A failed assertion in
// SetUp skips the test's body.
class DesktopSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        offscreen = Offscreen::Create(540, 960, error);
        ASSERT_NE(offscreen, nullptr) << error;
        DesktopSession::ApplyScreenSize(offscreen->FullViewport());
        game.Boot();
        DesktopSession::ApplyScreenSize(offscreen->FullViewport());
        session = std::make_unique<DesktopSession>(game.Host(), offscreen->Renderer());
    }

    std::unique_ptr<Offscreen> offscreen;
    GameHarness game;
    std::unique_ptr<DesktopSession> session;
};

TEST_F(DesktopSessionTest, APressOnTheLiftsTapAreaSpeedsTheLiftUp) {
    Node* area = FindInScene("ClickArea");
    ASSERT_NE(area, nullptr);
    // The tap area is a node in the park, so its point comes from the camera; the button test
    // below goes through the canvas instead.
    const Vec3 screen = Camera::Main()->WorldToScreenPoint(area->Position());
    const float before = LiftMgr::Instance().GetLiftView(0, 0)->move->Speed();
    // The park reacts as the press goes down, before any release.
    session->PressDown({screen.x, screen.y});
    game.Tick();
    EXPECT_FLOAT_EQ(LiftMgr::Instance().GetLiftView(0, 0)->move->Speed(), LiftMgr::TAP_LIFT_SPEED);
    // Without this the speed check could pass on a lift that already ran at the tapped speed.
    EXPECT_NE(before, LiftMgr::TAP_LIFT_SPEED);
}

TEST_F(DesktopSessionTest, APressOnAButtonClicksItOnReleaseAndNeverReachesThePark) {
    Node* node = FindInScene("BtnSetting");
    ASSERT_NE(node, nullptr);
    auto* button = node->GetComponent<Button>();
    ASSERT_NE(button, nullptr);
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    const Vec2 screen = Canvas::CanvasToScreen(RectTransform::LocalToCanvas(node).Apply(RectTransform::LocalRect(node).Center()));
    session->PressDown({screen.x, screen.y});
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(button->IsPressed());
    // The pointer drifts by one pixel before release, and that must still count as a click.
    session->PressMove({screen.x + 1, screen.y});
    session->PressUp({screen.x + 1, screen.y});
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->IsPressed());
    // Starts a fresh input frame before asking, so that a press handed on to the park would have
    // its chance to show.
    Input::BeginFrame();
    EXPECT_FALSE(Input::PressBegan());
}

// Losing focus leaves a window open and possibly still visible, so it must not count as time away;
// only the minimised and hidden events do, and restored or shown ends it.
TEST(DesktopWindowEventTest, OnlyMinimisingOrHidingIsAnAbsence) {
    struct Case {
        SDL_WindowEventID event;
        WindowChange change;
    };
    // The event's number is printed on failure because all cases share one check.
    for (const Case& c : {Case{SDL_WINDOWEVENT_MINIMIZED, WindowChange::Hidden},
                          Case{SDL_WINDOWEVENT_HIDDEN, WindowChange::Hidden},
                          Case{SDL_WINDOWEVENT_RESTORED, WindowChange::Shown},
                          Case{SDL_WINDOWEVENT_SHOWN, WindowChange::Shown},
                          Case{SDL_WINDOWEVENT_FOCUS_LOST, WindowChange::None},
                          Case{SDL_WINDOWEVENT_FOCUS_GAINED, WindowChange::None},
                          Case{SDL_WINDOWEVENT_TAKE_FOCUS, WindowChange::None},
                          Case{SDL_WINDOWEVENT_LEAVE, WindowChange::None}})
        EXPECT_EQ(ClassifyWindowEvent(c.event), c.change) << static_cast<int>(c.event);
}

TEST(DesktopWindowSizeTest, AWindowSmallerThanTheGamesMinimumIsSetBackToIt) {
    struct Case {
        WindowSize asked, kept;
    };
    // Width and height are raised separately, without keeping the proportions: 540 by 100 becomes
    // 540 by 320. A size exactly at the minimum or above it comes back unchanged.
    for (const Case& c : {Case{{100, 100}, {180, 320}}, Case{{540, 100}, {540, 320}}, Case{{100, 960}, {180, 960}},
                          Case{{180, 320}, {180, 320}}, Case{{1080, 1920}, {1080, 1920}}})
        EXPECT_EQ(AtLeastMinimum(c.asked), c.kept) << c.asked.width << "x" << c.asked.height;
}

TEST_F(DesktopSessionTest, AHiddenWindowIsTimeAwayAndShowingItAgainOffersIt) {
    // Read before hiding, to compare with the time that hiding writes to the save.
    const std::int64_t hiddenAt = TimeMgr::GetTimeStamp(true);
    session->SetVisible(false);
    EXPECT_EQ(LocalSave::GetLong(OfflineMgr::LAST_SAVE_TIME, 0), hiddenAt);
    // The hour passes on the game's clock without any real waiting.
    Clock::AdvanceManual(3600.0);
    session->SetVisible(true);
    // Level 1 earns 11,000 an hour; the first hour's bucket pays a quarter of it four times.
    EXPECT_DOUBLE_EQ(OfflineMgr::Instance().TotalMoney(), 11000.0 * 0.25 * 4);
}

// The colour of one pixel of the last picture.
SDL_Color PixelAt(SDL_Renderer* renderer, int x, int y) {
    std::uint32_t pixel = 0;
    // Here y counts from the top of the picture, unlike the points given to presses, which count
    // from the bottom.
    const SDL_Rect one{x, y, 1, 1};
    SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&pixel);
    return {bytes[0], bytes[1], bytes[2], bytes[3]};
}

// Accepts a range of reds, not one exact colour: (200, 40, 40) passes and (200, 100, 40) does not.
bool IsBannerRed(SDL_Color c) { return c.r > 150 && c.g < 80 && c.b < 80; }

TEST_F(DesktopSessionTest, ASaveThatCannotBeWrittenShowsABannerUntilWritingWorksAgain) {
    const Viewport viewport = offscreen->FullViewport();
    // Near the left edge of the band, beside its text.
    const int x = 3, y = viewport.height * 11 / 100 + 3;
    LogCapture log;
    const auto draw = [&] {
        // The tick comes before the drawing, so each picture shows the state after the latest
        // change to the store.
        game.Tick();
        session->Draw(offscreen->Renderer(), viewport);
        return PixelAt(offscreen->Renderer(), x, y);
    };
    // A first picture without the banner proves that the red seen later comes from the write error
    // and not from the park.
    EXPECT_FALSE(IsBannerRed(draw()));
    game.Store().SetWriteError("database or disk is full");
    EXPECT_TRUE(IsBannerRed(draw()));
    // Drawn a second time to show that the banner stays while the error lasts and is not a
    // single-frame flash.
    EXPECT_TRUE(IsBannerRed(draw()));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "database or disk is full"));
    game.Store().SetWriteError(std::nullopt);
    EXPECT_FALSE(IsBannerRed(draw()));
}

TEST(DesktopSessionTextTest, TheSaveBannerIsInTheLanguageTable) {
    GameHarness game;
    game.Boot();
    RefLanguage::SetCurLang(RefLanguage::LANG_CHINESE_SIMPLIFIED);
    // Copied into a string of its own, so the text is still there to check after the language
    // changes.
    const std::string chinese = RefLanguage::GetValue(DesktopSession::SAVE_FAILED_TEXT);
    // The language is set through a static call and would carry over into later tests, so it is
    // switched to English before the checks.
    RefLanguage::SetCurLang(RefLanguage::LANG_ENGLISH);
    // A text that differs from the key shows that the table has an entry for it.
    EXPECT_NE(chinese, DesktopSession::SAVE_FAILED_TEXT);
    EXPECT_NE(chinese.find("保存"), std::string::npos) << chinese;
}

}  // namespace
}  // namespace sp
