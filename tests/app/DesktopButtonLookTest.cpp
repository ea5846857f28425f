// How the interface's buttons look in the picture: held down, unaffordable and at their top.
#include "app/DesktopSession.h"
#include "economy/DataMgr.h"
#include "platform/sdl/Offscreen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "support/GameHarness.h"
#include "ui/BaseWindow.h"
#include "ui/WindowMgr.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

namespace sp {
namespace {

constexpr const char* MAIN = "MainWindow";
// HEIGHT also serves to turn screen rows into picture rows when a pixel is read.
constexpr int WIDTH = 270, HEIGHT = 480;

// Appends GuideKey0 and GuideKey1, both 1, after the caller's own saved values.
GameHarness::SavedValues TutorialDone(GameHarness::SavedValues values) {
    for (int id = 0; id <= 1; ++id) values.emplace_back("GuideKey" + std::to_string(id), 1);
    return values;
}

// A game drawn into a small offscreen picture.
struct DrawnGame {
    // Failure is thrown because a fatal gtest assertion cannot be used in a constructor. The
    // screen size is set before Boot, so that booting already runs at the picture's size, and
    // again before the session is made.
    explicit DrawnGame(GameHarness::SavedValues saved) : game(GameHarness::Options::WithSaved(TutorialDone(std::move(saved)))) {
        std::string error;
        offscreen = Offscreen::Create(WIDTH, HEIGHT, error);
        if (!offscreen) throw std::runtime_error(error);
        DesktopSession::ApplyScreenSize(offscreen->FullViewport());
        game.Boot();
        DesktopSession::ApplyScreenSize(offscreen->FullViewport());
        session = std::make_unique<DesktopSession>(game.Host(), offscreen->Renderer());
    }

    // A point of a control, as a fraction of its rectangle from its lower-left corner, on the
    // game's screen (pixels from the lower-left corner).
    Vec2 ScreenPoint(const std::string& path, float fx, float fy) {
        Node* node = game.UiNode(MAIN, path);
        if (!node) throw std::runtime_error("no " + path);
        const UiRect r = RectTransform::LocalRect(node);
        // The fractions are applied in the control's own space, before its transform: a rectangle
        // with x -50 and width 100 gives x -40 for fx 0.1.
        return Canvas::CanvasToScreen(RectTransform::LocalToCanvas(node).Apply({r.x + r.width * fx, r.y + r.height * fy}));
    }

    SDL_Color DrawAndRead(const Vec2& screen) {
        session->Draw(offscreen->Renderer(), offscreen->FullViewport());
        SDL_RenderFlush(offscreen->Renderer());
        std::uint32_t pixel = 0;
        // Screen points count up from the bottom while SDL counts rows down from the top, so y 0
        // is read from row 479 and y 479 from row 0.
        const SDL_Rect one{static_cast<int>(screen.x), HEIGHT - 1 - static_cast<int>(screen.y), 1, 1};
        SDL_RenderReadPixels(offscreen->Renderer(), &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
        // RGBA32 names the order of the bytes in memory, so red comes first whatever the machine's
        // byte order.
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(&pixel);
        return {bytes[0], bytes[1], bytes[2], bytes[3]};
    }

    // Members are destroyed in reverse order, so the session goes before the renderer and the host
    // it was built with.
    GameHarness game;
    std::unique_ptr<Offscreen> offscreen;
    std::unique_ptr<DesktopSession> session;
};

// Alpha is left out of the comparison.
bool Same(SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

// The press lands in the middle of the button, but the colour is read at one fixed spot near its
// left end, so the readings differ only by the button's state. Sliding to (1, 1), by the screen's
// lower-left corner, must bring back exactly the released colour while the press is still down.
TEST(ButtonLookTest, AButtonHeldDownLooksDarkerUntilThePressSlidesOffIt) {
    DrawnGame drawn({{"Gold", std::string("100000")}});
    // Beside the icon and the texts, on the button's own colour.
    const Vec2 spot = drawn.ScreenPoint("BtnTicket", 0.1f, 0.5f);
    const SDL_Color released = drawn.DrawAndRead(spot);
    drawn.game.Host().PressDown(drawn.ScreenPoint("BtnTicket", 0.5f, 0.5f));
    const SDL_Color pressed = drawn.DrawAndRead(spot);
    EXPECT_LT(pressed.r + pressed.g + pressed.b, released.r + released.g + released.b);
    drawn.game.Host().PressMove({1, 1});
    EXPECT_TRUE(Same(drawn.DrawAndRead(spot), released));
    drawn.game.Host().PressUp({1, 1});
}

TEST(ButtonLookTest, AnUnaffordableAndAMaxedButtonWearDifferentOpaqueCovers) {
    // The cover's own colour, unmixed with the button's below it.
    const SDL_Color offColour{0x8C, 0x8C, 0x8C, 255}, maxColour{0x7A, 0x4F, 0xC9, 255};
    // Kept outside the blocks so that the first game is gone before the second one starts.
    SDL_Color unaffordable{}, maxed{};
    {
        DrawnGame drawn({{"Gold", std::string("0")}});
        unaffordable = drawn.DrawAndRead(drawn.ScreenPoint("BtnTicket", 0.1f, 0.5f));
    }
    {
        // Gold is 0 here too, so this also shows that the cover for the top level wins over the
        // one for too little gold.
        DrawnGame drawn({{"Gold", std::string("0")}, {"Price_Level0", 80}});
        // Confirms that level 80 is the top, so a longer level table fails here and not as a
        // puzzling colour mismatch.
        ASSERT_TRUE(DataMgr::Instance().GetCurrentDatas().ticketData->IsMax());
        maxed = drawn.DrawAndRead(drawn.ScreenPoint("BtnTicket", 0.1f, 0.5f));
    }
    EXPECT_TRUE(Same(unaffordable, offColour)) << int(unaffordable.r) << "," << int(unaffordable.g) << "," << int(unaffordable.b);
    EXPECT_TRUE(Same(maxed, maxColour)) << int(maxed.r) << "," << int(maxed.g) << "," << int(maxed.b);
}

}  // namespace
}  // namespace sp
