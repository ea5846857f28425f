/*
 * Draws small Canvas scenes through UiRenderer onto an Offscreen picture and checks either the
 * pixels or what the draw left in the caches. Each test builds its nodes in the global Scene
 * first, then the SpriteCache, TextCache and UiRenderer on the offscreen renderer. Because the
 * caches start out empty, their size after Draw tells what the draw made. The requests from
 * ListAhead are compared with that, so listing has to come before drawing. Tests that need an
 * installed emoji or text face skip themselves without it.
 */
#include "platform/sdl/UiRenderer.h"

#include "platform/device/Device.h"
#include "platform/sdl/FontLibrary.h"
#include "platform/sdl/LookBook.h"
#include "platform/sdl/Offscreen.h"
#include "platform/sdl/SpriteCache.h"
#include "platform/sdl/TextCache.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Material.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/FreshRunTest.h"

#include <SDL.h>

#include <memory>
#include <vector>

namespace sp {
namespace {

// The tests place things at canvas position {540, 960} and probe pixel (54, 96), a tenth of it on
// both axes.
constexpr int WIDTH = 108, HEIGHT = 192;

class UiRendererTest : public FreshRunTest {
protected:
    void SetUp() override {
        std::string error;
        offscreen = Offscreen::Create(WIDTH, HEIGHT, error);
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // picture without checking it again.
        ASSERT_NE(offscreen, nullptr) << error;
        // Keeps the reported screen size equal to the picture being drawn on.
        Device::SetScreenSize(WIDTH, HEIGHT);
    }

    // A dark image over the whole canvas whose material carries a centre and a radius under the
    // given property names; drawn over white, the red channel at a pixel.
    Uint8 RedAt(const char* lookText, int x, int y) {
        auto look = std::make_shared<LookBook>();
        look->AddFile("look/test.json", lookText);
        Node* canvas = Scene::Get().CreateRoot("Overlay");
        canvas->AddComponent<Canvas>();
        Node* node = canvas->AddChild("mask");
        auto* rt = node->AddComponent<RectTransform>();
        rt->sizeDelta = {Canvas::REFERENCE_WIDTH, Canvas::REFERENCE_HEIGHT};
        auto* image = node->AddComponent<Image>();
        // Opaque black over the white background leaves red near 0 where the image is drawn and
        // near 255 where it is cut away.
        image->SetColor({0, 0, 0, 1});
        auto material = std::make_shared<Material>("mask");
        // The property names are made up on purpose: only a look that names them can connect them
        // to the spotlight.
        material->SetVector("middle", {540, 960, 0, 0});
        material->SetFloat("size", 300);
        image->SetMaterial(material);

        // The renderer is declared after the fonts and caches it works with, so it is destroyed
        // before them.
        FontLibrary fonts;
        SpriteCache sprites(offscreen->Renderer(), fonts);
        TextCache texts(offscreen->Renderer(), fonts);
        UiRenderer ui(offscreen->Renderer(), sprites, texts, look);
        SDL_SetRenderDrawColor(offscreen->Renderer(), 255, 255, 255, 255);
        SDL_RenderClear(offscreen->Renderer());
        ui.Draw(offscreen->FullViewport());
        // The surface is read directly below, so queued drawing has to be carried out first.
        SDL_RenderFlush(offscreen->Renderer());
        SDL_Surface* s = offscreen->Surface();
        Uint8 r = 0, g = 0, b = 0;
        // The pitch is in bytes and a pixel takes 4. With a pitch of 432, pixel (54, 96) starts at
        // byte 96 * 432 + 54 * 4 = 41688. SDL_GetRGB then picks the channels by the surface's
        // format, so their order in memory does not matter here.
        SDL_GetRGB(*reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4), s->format, &r,
                   &g, &b);
        return r;
    }

    std::unique_ptr<Offscreen> offscreen;
};

TEST_F(UiRendererTest, TheLookNamesTheSpotlightsProperties) {
    const char* spotlight = R"({"ui": {"spotlight": {"center": "middle", "radius": "size"}}})";
    EXPECT_GT(RedAt(spotlight, WIDTH / 2, HEIGHT / 2), 200);  // inside the circle: clear
    // At a tenth of the canvas size the radius of 300 is 30 pixels, while (2, 2) lies about 107
    // pixels from the centre.
    EXPECT_LT(RedAt(spotlight, 2, 2), 50);                    // outside: dark
}

TEST_F(UiRendererTest, WithoutASpotlightInTheLookTheImageIsPlain) {
    EXPECT_LT(RedAt(R"({})", WIDTH / 2, HEIGHT / 2), 50);
    // The material has a "middle" but no "other", so a spotlight matched only in part has to leave
    // the image plain as well.
    EXPECT_LT(RedAt(R"({"ui": {"spotlight": {"center": "middle", "radius": "other"}}})", WIDTH / 2, HEIGHT / 2), 50);
}

struct MadeCase {
    const char* name;
    // Where the circle's centre is on the canvas (the reference size), and its alpha.
    Vec2 position;
    float alpha;
    // Whether the draw is expected to put a sprite into the cache.
    bool made;
};

// WithParamInterface adds the parameter to a fixture that already derives from a test class, which
// TestWithParam could not do without a second test base.
class UiRendererSpriteTest : public UiRendererTest, public ::testing::WithParamInterface<MadeCase> {};

// A sprite is made only for an image that shows: one that is off the screen or fully transparent
// costs nothing.
TEST_P(UiRendererSpriteTest, MakesTheSpriteOnlyWhenTheImageShows) {
    Node* canvas = Scene::Get().CreateRoot("Overlay");
    canvas->AddComponent<Canvas>();
    auto* rt = canvas->AddChild("dot")->AddComponent<RectTransform>();
    // Both anchors sit in the canvas's lower left corner, so the case's position counts from
    // there, with y upwards.
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->sizeDelta = {200, 200};
    rt->SetAnchoredPosition(GetParam().position);
    auto* image = rt->GetNode()->AddComponent<Image>();
    Sprite circle;
    circle.kind = SpriteKind::Shape;
    circle.shape = SpriteShape::Circle;
    image->SetSprite(circle);
    image->SetColor({1, 1, 1, GetParam().alpha});

    FontLibrary fonts;
    SpriteCache sprites(offscreen->Renderer(), fonts);
    TextCache texts(offscreen->Renderer(), fonts);
    UiRenderer ui(offscreen->Renderer(), sprites, texts, std::make_shared<LookBook>());
    ui.Draw(offscreen->FullViewport());
    // The cache was empty before the draw, so its size is the number of sprites the draw made.
    EXPECT_EQ(sprites.Size(), GetParam().made ? 1u : 0u);
}

// The emoji listed ahead of a draw are the ones the draw makes, at the size it asks for.
TEST_P(UiRendererSpriteTest, ListsAnEmojiOnlyWhenTheImageShows) {
    Node* canvas = Scene::Get().CreateRoot("Overlay");
    canvas->AddComponent<Canvas>();
    auto* rt = canvas->AddChild("duck")->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->sizeDelta = {200, 200};
    rt->SetAnchoredPosition(GetParam().position);
    auto* image = rt->GetNode()->AddComponent<Image>();
    Sprite duck;
    duck.kind = SpriteKind::Emoji;
    duck.glyph = "🦆";
    image->SetSprite(duck);
    image->SetColor({1, 1, 1, GetParam().alpha});

    FontLibrary fonts;
    // Without an emoji face there is no duck to draw, and the counts below would say nothing about
    // visibility.
    if (!fonts.Has(FontFace::Emoji)) GTEST_SKIP() << "no emoji face installed";
    SpriteCache sprites(offscreen->Renderer(), fonts);
    TextCache texts(offscreen->Renderer(), fonts);
    UiRenderer ui(offscreen->Renderer(), sprites, texts, std::make_shared<LookBook>());
    std::vector<SpriteRequest> listed;
    std::vector<TextRequest> listedTexts;
    ui.ListAhead(offscreen->FullViewport(), listed, listedTexts);
    ASSERT_EQ(listed.size(), GetParam().made ? 1u : 0u);
    ui.Draw(offscreen->FullViewport());
    // Draw must make as many sprites as ListAhead announced, including none for an image that does
    // not show.
    ASSERT_EQ(sprites.Size(), listed.size());
    if (listed.empty()) return;
    EXPECT_EQ(listed[0].sprite.glyph, "🦆");
    const std::size_t before = sprites.Size();
    // Asks for the sprite again exactly as it was listed. Had the draw used another width or
    // height, this would add an entry and the size would go from 1 to 2.
    sprites.Get(listed[0].sprite, listed[0].width, listed[0].height);
    EXPECT_EQ(sprites.Size(), before) << "the listed size is the one drawn";
}

// The texts listed ahead of a draw are the ones it draws, as it draws them: a hidden or empty
// text is left out, and a text fitted to its box is listed with that box.
TEST_F(UiRendererTest, ListsTheTextsTheDrawMakes) {
    Node* canvas = Scene::Get().CreateRoot("Overlay");
    canvas->AddComponent<Canvas>();
    // Returns the Text so that a case can still change its fitting, wrapping or visibility after
    // the shared setup.
    auto addText = [&](const char* name, const char* shown, Vec2 size) {
        auto* rt = canvas->AddChild(name)->AddComponent<RectTransform>();
        rt->sizeDelta = size;
        auto* text = rt->GetNode()->AddComponent<Text>();
        text->SetText(shown);
        text->SetFontSize(60);
        return text;
    };
    addText("title", "Splash", {600, 120});
    // At size 60 the label is far too large for a box of 200 by 40, which forces the fitting to
    // try smaller sizes.
    addText("fitted", "A long label in a small box", {200, 40})->SetBestFit(true);
    addText("wrapped", "words that wrap over lines", {300, 400})->SetHorizontalOverflow(TextOverflow::Wrap);
    addText("empty", "", {200, 40});
    addText("hidden", "Hidden", {200, 40})->GetNode()->SetActive(false);

    FontLibrary fonts;
    if (!fonts.Has(FontFace::Latin)) GTEST_SKIP() << "no text face installed";
    SpriteCache sprites(offscreen->Renderer(), fonts);
    TextCache texts(offscreen->Renderer(), fonts);
    UiRenderer ui(offscreen->Renderer(), sprites, texts, std::make_shared<LookBook>());
    std::vector<SpriteRequest> listedSprites;
    std::vector<TextRequest> listed;
    ui.ListAhead(offscreen->FullViewport(), listedSprites, listed);
    // Of five texts the empty and the hidden one drop out. The other three keep the order they
    // were added in, which the indexes below rely on.
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_EQ(listed[0].text, "Splash");
    EXPECT_GT(listed[1].fit.smallest, 0) << "fitted to its box";
    EXPECT_GT(listed[2].style.wrapWidth, 0);

    ui.Draw(offscreen->FullViewport());
    // Taken before the loop below, because asking for a text the draw had not made would enlarge
    // the cache.
    const std::size_t drawn = texts.Size();
    EXPECT_GT(drawn, listed.size()) << "the fitted text tried smaller sizes";
    // The request's style and fit are passed on unchanged; a difference in either from what the
    // draw used would show up as a new entry.
    for (const TextRequest& request : listed) texts.GetFitted(request.text, request.style, request.fit);
    EXPECT_EQ(texts.Size(), drawn) << "each listed text is one the draw made";
}

// The circle is 200 wide around its position. At x = -50 it spans -150 to 50 and still shows; at x
// = -150 it spans -250 to -50 and is off the screen. Both parameterised tests run all five cases.
INSTANTIATE_TEST_SUITE_P(
    Images, UiRendererSpriteTest,
    ::testing::Values(MadeCase{"OnScreen", {540, 960}, 1, true},
                      MadeCase{"AcrossTheLeftEdge", {-50, 960}, 1, true},
                      MadeCase{"OffTheLeftEdge", {-150, 960}, 1, false},
                      MadeCase{"BelowTheScreen", {540, -150}, 1, false},
                      MadeCase{"Transparent", {540, 960}, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sp
