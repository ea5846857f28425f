#include "platform/sdl/ParkRenderer.h"

#include "platform/look/Camera.h"
#include "platform/look/Light.h"
#include "platform/look/Renderer.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/sdl/FontLibrary.h"
#include "platform/sdl/LookBook.h"
#include "platform/sdl/Offscreen.h"
#include "platform/sdl/SpriteCache.h"
#include "platform/sdl/TextCache.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/FreshRunTest.h"

#include <SDL.h>

#include <memory>
#include <utility>
#include <vector>

namespace sp {
namespace {

constexpr int WIDTH = 120, HEIGHT = 80;
// The camera shows 8 world units from top to bottom: 10 pixels per unit.
constexpr float HALF_HEIGHT_UNITS = 4;
constexpr float BAR_UNITS = 8;  // 80 pixels, from x = 20 to 100

class ParkRendererTest : public FreshRunTest {
protected:
    void SetUp() override {
        std::string error;
        offscreen = Offscreen::Create(WIDTH, HEIGHT, error);
        ASSERT_NE(offscreen, nullptr) << error;
        Node* eye = Scene::Get().CreateRoot("eye");
        eye->SetPosition({0, 0, -10});
        camera = eye->AddComponent<Camera>();
        camera->SetOrthographic(true);
        camera->SetOrthographicSize(HALF_HEIGHT_UNITS);
        camera->SetPixelSize(WIDTH, HEIGHT);
    }

    // A red bar in the middle of the picture, BAR_UNITS wide, filled from the left.
    void DrawBar(float fill) {
        Node* bar = Scene::Get().CreateRoot("bar");
        bar->SetLocalScale({BAR_UNITS, 2, 1});
        auto* image = bar->AddComponent<Image>();
        Sprite red;
        red.shape = SpriteShape::Rect;
        red.color = {255, 0, 0, 255};
        image->SetSprite(std::optional<Sprite>(red));
        image->SetType(ImageType::Filled);
        image->SetFillAmount(fill);
        FontLibrary fonts;
        ParkDraw draw(*this, fonts, bar);
        draw.park.Draw(draw.frame, offscreen->FullViewport());
        SDL_RenderFlush(offscreen->Renderer());
        bar->Destroy();
    }

    // A ground plane over the lower half of the picture under a sun of the given intensity.
    void DrawGroundUnderSun(float intensity) {
        auto look = std::make_shared<LookBook>();
        look->AddFile("look/test.json", R"({"models": {"Plane": {"parts": [{"shape": "groundPlane"}]}},
                                            "materials": {"colors": {"grass": "#60C040"}}})");
        Node* ground = Scene::Get().CreateRoot("ground");
        ground->SetPosition({0, -2, 0});
        ground->SetLocalRotation(Quat::Euler(-90, 0, 0));
        ground->SetLocalScale({20, 1, 4});
        auto* mesh = ground->AddComponent<MeshRenderer>();
        mesh->SetMesh("Plane");
        mesh->SetMaterial("grass");
        Node* sunNode = Scene::Get().CreateRoot("sun");
        auto* sun = sunNode->AddComponent<Light>();
        sun->SetIntensity(intensity);
        FontLibrary fonts;
        ParkDraw draw(*this, fonts, ground, look);
        draw.frame.sun = sun;
        draw.park.Draw(draw.frame, offscreen->FullViewport());
        SDL_RenderFlush(offscreen->Renderer());
        ground->Destroy();
        sunNode->Destroy();
    }

    SDL_Color At(int x, int y) const {
        const SDL_Surface* s = offscreen->Surface();
        SDL_Color c{0, 0, 0, 255};
        SDL_GetRGB(*reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4), s->format, &c.r,
                   &c.g, &c.b);
        return c;
    }

    bool RedAt(int x, int y) const {
        const SDL_Color c = At(x, y);
        return c.r > 200 && c.g < 60 && c.b < 60;
    }

    // A park renderer with caches of its own, and a frame of one root seen by the fixture's camera.
    struct ParkDraw {
        ParkDraw(const ParkRendererTest& test, FontLibrary& fonts, Node* root,
                 std::shared_ptr<const LookBook> look = std::make_shared<LookBook>())
            : sprites(test.offscreen->Renderer(), fonts),
              texts(test.offscreen->Renderer(), fonts),
              park(test.offscreen->Renderer(), sprites, texts, std::move(look)) {
            frame.camera = test.camera;
            frame.roots = {root};
        }
        SpriteCache sprites;
        TextCache texts;
        ParkRenderer park;
        ParkFrame frame;
    };

    std::unique_ptr<Offscreen> offscreen;
    Camera* camera = nullptr;
};

// What the park lists ahead of its draw is what the draw makes: a world text and its outline, the
// emoji of a world image, but not an image below a text (the text's icon, listed at a guessed
// size), nor a text off the screen or hidden.
TEST_F(ParkRendererTest, ListsTheTextsAndSpritesTheDrawMakes) {
    Node* root = Scene::Get().CreateRoot("park");
    auto addText = [&](const char* name, const char* shown, Vec3 at) {
        Node* node = root->AddChild(name);
        node->SetPosition(at);
        auto* text = node->AddComponent<Text>();
        text->SetText(shown);
        text->SetFontSize(40);
        return node;
    };
    Sprite duck;
    duck.kind = SpriteKind::Emoji;
    duck.glyph = duck.name = "🦆";
    Node* pay = addText("pay", "+76.9K", {0, 1, 0});
    pay->AddChild("icon")->AddComponent<Image>()->SetSprite(std::optional<Sprite>(duck));
    addText("far", "off the screen", {300, 0, 0});
    addText("hidden", "hidden", {0, -1, 0})->SetActive(false);
    Node* bird = root->AddChild("bird");
    bird->SetLocalScale({2, 2, 1});
    bird->AddComponent<Image>()->SetSprite(std::optional<Sprite>(duck));

    FontLibrary fonts;
    if (!fonts.Has(FontFace::Latin) || !fonts.Has(FontFace::Emoji)) GTEST_SKIP() << "no text or emoji face installed";
    ParkDraw draw(*this, fonts, root);
    auto& [sprites, texts, park, frame] = draw;
    std::vector<SpriteRequest> listedSprites;
    std::vector<TextRequest> listedTexts;
    park.ListAhead(frame, offscreen->FullViewport(), listedSprites, listedTexts);
    ASSERT_EQ(listedTexts.size(), 2u) << "the text and its outline";
    EXPECT_EQ(listedTexts[0].text, "+76.9K");
    EXPECT_NE(listedTexts[0].style.color, listedTexts[1].style.color);
    ASSERT_EQ(listedSprites.size(), 2u) << "the icon and the world image";

    park.Draw(frame, offscreen->FullViewport());
    EXPECT_EQ(texts.Size(), listedTexts.size());
    for (const TextRequest& request : listedTexts) texts.Get(request.text, request.style);
    EXPECT_EQ(texts.Size(), listedTexts.size()) << "each listed text is one the draw made";
    const std::size_t made = sprites.Size();
    const SpriteRequest& image = listedSprites[1];
    sprites.Get(image.sprite, image.width, image.height);
    EXPECT_EQ(sprites.Size(), made) << "the world image is listed at the size it is drawn";
}

// A text of a type of its own (one that counts up, say) is a text to the park like any other,
// the second of two nodes of that type too: each type's kind is found out once and kept.
class TickerText : public Text {};

TEST_F(ParkRendererTest, ATextOfADerivedTypeIsListedAndDrawnAsAText) {
    Node* root = Scene::Get().CreateRoot("park");
    for (const auto& [name, shown] : {std::pair{"first", "+5"}, std::pair{"second", "+7"}}) {
        Node* node = root->AddChild(name);
        auto* text = node->AddComponent<TickerText>();
        text->SetText(shown);
        text->SetFontSize(40);
    }
    FontLibrary fonts;
    if (!fonts.Has(FontFace::Latin)) GTEST_SKIP() << "no text face installed";
    ParkDraw draw(*this, fonts, root);
    auto& [sprites, texts, park, frame] = draw;
    std::vector<SpriteRequest> listedSprites;
    std::vector<TextRequest> listedTexts;
    park.ListAhead(frame, offscreen->FullViewport(), listedSprites, listedTexts);
    ASSERT_EQ(listedTexts.size(), 4u) << "each text and its outline";
    EXPECT_EQ(listedTexts[2].text, "+7");
    park.Draw(frame, offscreen->FullViewport());
    EXPECT_EQ(texts.Size(), 4u);
}

TEST_F(ParkRendererTest, AFilledBarCoversItsFillFromTheLeft) {
    struct Case {
        float fill;
        int redPixels;
    };
    for (const Case c : {Case{0.5f, 40}, Case{1.0f, 80}, Case{0.25f, 20}, Case{0.0f, 0}}) {
        SCOPED_TRACE(c.fill);
        DrawBar(c.fill);
        int red = 0, first = -1;
        for (int x = 0; x < WIDTH; ++x)
            if (RedAt(x, HEIGHT / 2)) {
                ++red;
                if (first < 0) first = x;
            }
        EXPECT_NEAR(red, c.redPixels, 1);
        if (c.redPixels > 0) {
            EXPECT_NEAR(first, 20, 1) << "the fill starts at the bar's left end";
        }
    }
}

// The speed boost dims the sun: the park darkens, while the backdrop above it, where the
// interface's top bar lies, keeps its colour.
TEST_F(ParkRendererTest, ADimmedSunDarkensTheParkButNotTheBackdropBehindTheTopBar) {
    DrawGroundUnderSun(0.8f);
    const SDL_Color topLit = At(WIDTH / 2, 2), groundLit = At(WIDTH / 2, HEIGHT - 10);
    DrawGroundUnderSun(0.1f);
    const SDL_Color topDim = At(WIDTH / 2, 2), groundDim = At(WIDTH / 2, HEIGHT - 10);
    EXPECT_EQ(topDim.r, topLit.r);
    EXPECT_EQ(topDim.g, topLit.g);
    EXPECT_EQ(topDim.b, topLit.b);
    EXPECT_LT(groundDim.g + 40, groundLit.g) << "the park itself darkens";
}

}  // namespace
}  // namespace sp
