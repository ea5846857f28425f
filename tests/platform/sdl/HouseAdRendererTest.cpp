// Pictures of the house advertisements on a small offscreen screen.
#include "platform/sdl/HouseAdRenderer.h"

#include "platform/loop/Time.h"
#include "platform/sdl/FontLibrary.h"
#include "platform/sdl/Offscreen.h"
#include "platform/sdl/SpriteCache.h"
#include "platform/services/HouseAdService.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

namespace sp {
namespace {

struct Pixel {
    int r, g, b;
};

// Far from the advertisement colours below, so a sample cannot pass for two of them: its red is
// 189 away from the navy's and its green 210 away from the yellow's.
constexpr Pixel BACKGROUND{200, 0, 200};
constexpr Pixel NAVY{11, 61, 107};
constexpr Pixel YELLOW{255, 210, 60};
constexpr Pixel GREEN{60, 203, 90};

// Compares channel by channel, not by a summed distance: with the default tolerance a red of 11
// matches 5 to 17, whatever the other two channels do.
bool Near(Pixel a, Pixel b, int tolerance = 6) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// Runs the real service on a clock the test moves by hand and reads the drawn picture back. A test
// changes the service's state, calls Draw, then samples with At or CountIn. These see only the
// picture of the last Draw, so each step in time needs a new one.
class HouseAdRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        std::string error;
        offscreen = Offscreen::Create(WIDTH, HEIGHT, error);
        ASSERT_NE(offscreen, nullptr) << error;
        fonts = std::make_unique<FontLibrary>();
        sprites = std::make_unique<SpriteCache>(offscreen->Renderer(), *fonts);
        texts = std::make_unique<TextCache>(offscreen->Renderer(), *fonts);
        renderer = std::make_unique<HouseAdRenderer>(offscreen->Renderer(), *sprites, *texts);
    }
    // Released in the reverse order of SetUp: the renderer was built on the two caches, the caches
    // on the fonts and the SDL renderer, so each goes before what it was given.
    void TearDown() override {
        renderer.reset();
        texts.reset();
        sprites.reset();
        fonts.reset();
        offscreen.reset();
        Time::Reset();
    }

    // Takes an advertisement through its whole start: the clock moves on by the service's load
    // time, and DeliverEvents lets the service act on that before Show is called. Time then stands
    // still until the test changes now.
    std::unique_ptr<AdObject> Shown(AdFormat format) {
        auto ad = service.Create(format, "unit");
        ad->Load();
        now += service.Timing().loadSeconds;
        service.DeliverEvents();
        ad->Show();
        return ad;
    }

    void Draw() {
        SDL_SetRenderDrawColor(offscreen->Renderer(), BACKGROUND.r, BACKGROUND.g, BACKGROUND.b, 255);
        SDL_RenderClear(offscreen->Renderer());
        renderer->Draw(service, offscreen->FullViewport());
        SDL_RenderFlush(offscreen->Renderer());
        // Filled with zeros first, so a failed read cannot leave the previous picture to be
        // sampled.
        pixels.assign(static_cast<std::size_t>(WIDTH * HEIGHT * 4), 0);
        SDL_RenderReadPixels(offscreen->Renderer(), nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), WIDTH * 4);
    }

    // The pixel under a point of the reference screen.
    Pixel At(float x, float y) const {
        // Scales from the reference layout to the small test screen, then cuts down to a whole
        // pixel. The point must lie inside the reference screen, as the index is not checked.
        const int px = static_cast<int>(x / HouseAdLayout::WIDTH * WIDTH), py = static_cast<int>(y / HouseAdLayout::HEIGHT * HEIGHT);
        const std::uint8_t* p = pixels.data() + (py * WIDTH + px) * 4;
        return {p[0], p[1], p[2]};
    }
    // Counts samples taken every 4 reference units both ways, not pixels, so the limits in the
    // tests are numbers of samples.
    int CountIn(const HouseAdRect& r, Pixel colour) const {
        int count = 0;
        for (float y = r.y; y < r.y + r.height; y += 4)
            for (float x = r.x; x < r.x + r.width; x += 4) count += Near(At(x, y), colour);
        return count;
    }

    static constexpr int WIDTH = 270, HEIGHT = 480;
    // The service's clock function captures this and reads the field at each call, so raising it
    // is all a test does to let time pass.
    double now = 0;
    HouseAdService service{[](AdFormat) {
                               HouseAdContent c;
                               c.icon = "🎫";
                               c.title = "Tip";
                               c.body = "Words";
                               return c;
                           },
                           HouseAdTiming{}, [this] { return now; }};
    std::unique_ptr<Offscreen> offscreen;
    std::unique_ptr<FontLibrary> fonts;
    std::unique_ptr<SpriteCache> sprites;
    std::unique_ptr<TextCache> texts;
    std::unique_ptr<HouseAdRenderer> renderer;
    std::vector<std::uint8_t> pixels;
};

TEST_F(HouseAdRendererTest, TheBannerIsAStripAtTheBottomAndNothingMore) {
    Draw();
    EXPECT_TRUE(Near(At(900, 1900), BACKGROUND)) << "no banner before one is shown";
    auto banner = Shown(AdFormat::Banner);
    Draw();
    const HouseAdRect strip = HouseAdLayout::Banner(service.BannerHeight());
    // The wider tolerance of 20 lets the strip's navy be somewhat off the pure colour.
    EXPECT_TRUE(Near(At(900, strip.y + strip.height / 2), NAVY, 20));
    EXPECT_TRUE(Near(At(900, strip.y - 20), BACKGROUND));
    EXPECT_TRUE(Near(At(540, 960), BACKGROUND));
}

// The video covers the whole screen; its ring fills with the seconds gone and turns green at the end.
TEST_F(HouseAdRendererTest, AVideoCoversTheScreenAndItsRingCountsDown) {
    auto video = Shown(AdFormat::Rewarded);
    const HouseAdRect ring = HouseAdLayout::For(AdFormat::Rewarded).countdown;
    Draw();
    EXPECT_TRUE(Near(At(20, 1900), NAVY));
    EXPECT_TRUE(Near(At(20, 960), NAVY));
    const int yellowAtStart = CountIn(ring, YELLOW);

    // The ring is compared with its own first picture, so yellow that was there from the start
    // does not count as progress.
    now += 2.5;
    service.DeliverEvents();
    Draw();
    const int yellowHalfway = CountIn(ring, YELLOW);
    EXPECT_GT(yellowHalfway, yellowAtStart + 20);
    // The right half of the ring has filled, its left half not yet.
    EXPECT_GT(CountIn({ring.x + ring.width / 2, ring.y, ring.width / 2, ring.height}, YELLOW), 20);
    // The strip of samples ends 8 units short of the middle, which keeps the edge of the filled
    // half out of the count.
    EXPECT_EQ(CountIn({ring.x, ring.y, ring.width / 2 - 8, ring.height}, YELLOW), 0);

    // 5.5 seconds after the start the video is over: no yellow may be left, and the green must
    // exceed the half ring counted before.
    now += 3;
    service.DeliverEvents();
    Draw();
    EXPECT_EQ(CountIn(ring, YELLOW), 0);
    EXPECT_GT(CountIn(ring, GREEN), yellowHalfway);
    EXPECT_GT(CountIn(HouseAdLayout::For(AdFormat::Rewarded).button, GREEN), 100) << "the large close button";
}

TEST_F(HouseAdRendererTest, AnInterstitialIsACardOverTheDimmedGame) {
    auto card = Shown(AdFormat::Interstitial);
    Draw();
    // Sampled outside the card. Its red must lie between 20 and 100 (half of the background's
    // 200): darkened, but with the game still showing through.
    const Pixel dimmed = At(20, 100);
    EXPECT_LT(dimmed.r, BACKGROUND.r * 0.5);
    EXPECT_GT(dimmed.r, 20);
    const HouseAdRect panel = HouseAdLayout::For(AdFormat::Interstitial).panel;
    EXPECT_TRUE(Near(At(panel.x + 40, panel.y + panel.height / 2), NAVY));
    // Just outside the panel the colour equals the far sample, so the dimming is even and the card
    // ends at its edge.
    EXPECT_TRUE(Near(At(panel.x - 20, panel.y + panel.height / 2), dimmed));
}

}  // namespace
}  // namespace sp
