/*
 * Checks the pictures made for shapes and emoji, from single rasters up to cached textures.
 * RasterizeShape is tested on its raw alpha; SpriteCache is tested by drawing its textures and
 * comparing pixels. Exact shapes follow a protocol the tests depend on: the first request for a
 * shape, size and tint returns null and a later one returns the texture. The tests of work done
 * ahead run two caches side by side, one given a list through Prefetch and one not, and expect the
 * same pictures from both.
 */
#include "platform/sdl/SpriteCache.h"

#include "platform/sdl/FontLibrary.h"
#include "platform/sdl/Offscreen.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

namespace sp {
namespace {

// Reads the fourth byte of a four-byte pixel, so the surface must hold alpha last in memory. Rows
// are found by pitch, which may be wider than the picture, and x and y are not checked against its
// size.
std::uint8_t AlphaAt(SDL_Surface* s, int x, int y) {
    return static_cast<const std::uint8_t*>(s->pixels)[y * s->pitch + x * 4 + 3];
}

struct ShapeCase {
    SpriteShape shape;
    // Coverage at the centre and at the top-left corner of a 40 x 40 raster.
    bool centre, corner;
};

class RasterizeShapeTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(RasterizeShapeTest, FillsWhereTheShapeIs) {
    SDL_Surface* s = RasterizeShape(GetParam().shape, 40, 40, 0.25f, 0.2f);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 40);
    // Above 200 counts as covered, which leaves room for a softened edge. The comparison gives a
    // bool, so one line serves both the covered and the clear cases.
    EXPECT_EQ(AlphaAt(s, 20, 20) > 200, GetParam().centre);
    EXPECT_EQ(AlphaAt(s, 0, 0) > 200, GetParam().corner);
    SDL_FreeSurface(s);
}

// The rectangle alone reaches the corner, and the ring alone is clear at the centre, so a shape
// drawn as one of these by mistake fails.
INSTANTIATE_TEST_SUITE_P(Shapes, RasterizeShapeTest,
                         ::testing::Values(ShapeCase{SpriteShape::Rect, true, true},
                                           ShapeCase{SpriteShape::RoundRect, true, false},
                                           ShapeCase{SpriteShape::Circle, true, false},
                                           ShapeCase{SpriteShape::Ring, false, false},
                                           ShapeCase{SpriteShape::Triangle, true, false}));

TEST(RasterizeShapeTest, EdgesAreSmooth) {
    SDL_Surface* s = RasterizeShape(SpriteShape::Circle, 64, 64, 0, 0);
    ASSERT_NE(s, nullptr);
    int partial = 0;
    for (int x = 0; x < 64; ++x) {
        // Row 12 lies 20 above the centre of a circle of radius 32, so the edge crosses it about
        // 25 columns to either side, near columns 7 and 57. A smooth edge leaves at least one
        // partly covered pixel at each crossing; a hard one would leave none.
        const auto a = AlphaAt(s, x, 32 - 20);
        partial += a > 10 && a < 245;
    }
    EXPECT_GE(partial, 2);
    SDL_FreeSurface(s);
}

// An exact shape carries its tint in its pixels and is only made once its request repeats, so a
// shape that changes size every frame (a pop-in) does not make a texture per frame.
TEST(SpriteCacheTest, ExactShapesAreTintedAndMadeForRepeatedRequestsOnly) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGB888);
    ASSERT_NE(target, nullptr);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(renderer, nullptr);
    {
        // The caches live in this inner scope so that they are gone before the renderer they were
        // built on is destroyed.
        FontLibrary fonts;
        SpriteCache cache(renderer, fonts);
        Sprite circle;
        circle.kind = SpriteKind::Shape;
        circle.shape = SpriteShape::Circle;
        const Rgba tint{200, 40, 40, 255};

        // The first request is only noted. The same shape, size and tint asked for again in the
        // next frame gets its texture.
        EXPECT_EQ(cache.GetExactShape(circle, 30, 20, tint), nullptr);
        cache.EndFrame();
        SDL_Texture* texture = cache.GetExactShape(circle, 30, 20, tint);
        ASSERT_NE(texture, nullptr);
        int w = 0, h = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
        EXPECT_EQ(w, 30);
        EXPECT_EQ(h, 20);

        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        // A 30 x 20 picture at 17, 22 has its centre at 17 + 15 = 32 and 22 + 10 = 32, the pixel
        // read first below. Pixel 17, 22 is the corner of its box, which the ellipse does not
        // reach, so the black background shows there.
        const SDL_Rect at{17, 22, 30, 20};
        SDL_RenderCopy(renderer, texture, nullptr, &at);
        SDL_RenderFlush(renderer);
        Uint8 r = 0, g = 0, b = 0;
        // The pitch is in bytes and the pixels are read as 32-bit values, hence the division by 4.
        SDL_GetRGB(static_cast<const Uint32*>(target->pixels)[32 * target->pitch / 4 + 32], target->format, &r, &g, &b);
        EXPECT_NEAR(r, 200, 2);
        EXPECT_NEAR(g, 40, 2);
        SDL_GetRGB(static_cast<const Uint32*>(target->pixels)[22 * target->pitch / 4 + 17], target->format, &r, &g, &b);
        EXPECT_LT(r, 100) << "the circle's corner stays clear";

        // Widths 31 to 34 are asked for once each, as a growing shape would, so no request repeats
        // and none gets a texture.
        for (int size = 31; size < 35; ++size) {
            EXPECT_EQ(cache.GetExactShape(circle, size, 20, tint), nullptr);
            cache.EndFrame();
        }
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}

struct ExactDrawCase {
    SpriteShape shape;
    int width, height;
    Rgba tint;
    int x, y;  // where it goes on a 120 x 100 target, partly outside it too
};

class ExactShapeDrawTest : public ::testing::TestWithParam<ExactDrawCase> {};

// Filling an exact shape's opaque inside and copying the rest gives the very pixels one blended
// copy of the whole gives, over a background of every colour.
TEST_P(ExactShapeDrawTest, DrawsThePixelsOfOneBlendedCopy) {
    const ExactDrawCase& c = GetParam();
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 120, 100, 32, SDL_PIXELFORMAT_RGB888);
    ASSERT_NE(target, nullptr);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(renderer, nullptr);
    {
        FontLibrary fonts;
        SpriteCache cache(renderer, fonts);
        Sprite sprite;
        sprite.kind = SpriteKind::Shape;
        sprite.shape = c.shape;
        sprite.corner = 0.3f;
        sprite.thickness = 0.2f;
        // The result is dropped on purpose: this request only makes the next one the repeat that
        // yields a texture.
        cache.GetExactShape(sprite, c.width, c.height, c.tint);
        cache.EndFrame();
        SDL_Texture* exact = cache.GetExactShape(sprite, c.width, c.height, c.tint);
        ASSERT_NE(exact, nullptr);
        auto background = [&] {
            auto* pixels = static_cast<std::uint32_t*>(target->pixels);
            // The product wraps as unsigned arithmetic and depends on the index alone, so
            // neighbouring pixels differ while both draws start from the very same background.
            // Indexing without the pitch works because a row of 120 four-byte pixels needs no
            // padding.
            for (int i = 0; i < target->w * target->h; ++i) pixels[i] = (static_cast<std::uint32_t>(i) * 2654435761u) & 0xFFFFFF;
        };
        // The colours only: the target's fourth byte is padding, which a copy and a fill leave
        // differently and nothing reads.
        auto picture = [&] {
            const auto* pixels = static_cast<const std::uint32_t*>(target->pixels);
            std::vector<std::uint32_t> colours(pixels, pixels + target->w * target->h);
            for (std::uint32_t& c : colours) c &= 0xFFFFFF;
            return colours;
        };
        // This odd colour is a marker: if DrawExactShape sets its own colour for the fill and does
        // not put it back, the check at the end sees it.
        SDL_SetRenderDrawColor(renderer, 1, 2, 3, 4);
        background();
        const SDL_Rect at{c.x, c.y, c.width, c.height};
        SDL_RenderCopy(renderer, exact, nullptr, &at);
        // The background is written into the surface directly, past the renderer. The copy must
        // therefore be finished before the pixels are read and before the background is laid down
        // again.
        SDL_RenderFlush(renderer);
        const std::vector<std::uint32_t> copied = picture();
        background();
        cache.DrawExactShape(exact, c.x, c.y);
        SDL_RenderFlush(renderer);
        EXPECT_EQ(picture(), copied);
        Uint8 r = 0, g = 0, b = 0, a = 0;
        SDL_GetRenderDrawColor(renderer, &r, &g, &b, &a);
        EXPECT_EQ((std::array<int, 4>{r, g, b, a}), (std::array<int, 4>{1, 2, 3, 4})) << "the draw colour is left as it was";
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}

// Two cases hang over the edges: 100 x 80 at -30, 50 loses 30 columns on the left and 30 rows at
// the bottom, and 64 x 40 at 80, -10 loses 24 columns on the right and 10 rows at the top. The
// tint with alpha 180 is see-through and the ring is hollow, so the result must also hold where a
// solid fill would be wrong.
INSTANTIATE_TEST_SUITE_P(Shapes, ExactShapeDrawTest,
                         ::testing::Values(ExactDrawCase{SpriteShape::RoundRect, 90, 60, {120, 60, 200, 255}, 10, 20},
                                           ExactDrawCase{SpriteShape::Circle, 75, 75, {255, 255, 255, 255}, 30, 10},
                                           ExactDrawCase{SpriteShape::Triangle, 70, 64, {20, 200, 90, 255}, 5, 5},
                                           ExactDrawCase{SpriteShape::RoundRect, 100, 80, {120, 60, 200, 255}, -30, 50},
                                           ExactDrawCase{SpriteShape::Rect, 64, 40, {200, 10, 10, 255}, 80, -10},
                                           ExactDrawCase{SpriteShape::RoundRect, 90, 60, {120, 60, 200, 180}, 10, 20},
                                           ExactDrawCase{SpriteShape::Ring, 80, 80, {250, 250, 0, 255}, 20, 10}));

// The pixels of a texture as drawn, unscaled, onto a cleared target.
std::vector<std::uint8_t> DrawnPixels(SDL_Renderer* renderer, SDL_Texture* texture) {
    int w = 0, h = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
    SDL_SetRenderDrawColor(renderer, 10, 20, 30, 255);
    SDL_RenderClear(renderer);
    const SDL_Rect at{0, 0, w, h};
    SDL_RenderCopy(renderer, texture, nullptr, &at);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * h * 4);
    // Reading back in one fixed format with tightly packed rows lets two results be compared byte
    // for byte, whatever the target's own format is.
    SDL_RenderReadPixels(renderer, &at, SDL_PIXELFORMAT_RGBA32, pixels.data(), w * 4);
    return pixels;
}

// The glyph doubles as the name, which the tests print to tell which request failed.
Sprite EmojiSprite(const char* glyph) {
    Sprite sprite;
    sprite.kind = SpriteKind::Emoji;
    sprite.glyph = glyph;
    sprite.name = glyph;
    return sprite;
}

// Emoji and shapes made ahead on worker threads are the very pictures the serial path makes,
// whatever the draw then asks for: the sizes listed, another size, a sequence (a flag), or a
// sprite never asked for at all.
TEST(SpriteCacheTest, EmojiMadeAheadAreThePicturesMadeOnRequest) {
    std::string error;
    // Large enough for the biggest size asked for, 250 x 250, so that no part of it falls outside
    // the compared pixels.
    const auto sdl = Offscreen::Create(260, 260, error);
    ASSERT_NE(sdl, nullptr) << error;
    SDL_Renderer* renderer = sdl->Renderer();
    FontLibrary fonts;
    if (!fonts.Has(FontFace::Emoji)) GTEST_SKIP() << "no emoji face installed";
    Sprite button;
    button.kind = SpriteKind::Shape;
    button.shape = SpriteShape::RoundRect;
    button.name = "button";
    button.corner = 0.3f;
    Sprite dot = button;
    dot.shape = SpriteShape::Circle;
    dot.name = "dot";
    const std::vector<SpriteRequest> listed{{EmojiSprite("🦆"), 60, 60}, {EmojiSprite("🦆"), 200, 120},
                                            {EmojiSprite("⭐"), 30, 30},  {EmojiSprite("🎈"), 100, 100},
                                            {EmojiSprite("🇺🇸"), 60, 60}, {EmojiSprite("⚙️"), 60, 60},
                                            {EmojiSprite("🌴"), 60, 60},  {button, 160, 120},
                                            {dot, 80, 80}};
    // The order differs from the list too: the duck is asked for at 200 x 120 before 60 x 60. The
    // balloon is listed at 100 but asked for at 250, the dot at 80 but asked for at 72, and the
    // palm is never asked for.
    const std::vector<SpriteRequest> asked{{EmojiSprite("🦆"), 200, 120}, {EmojiSprite("⭐"), 30, 30},
                                           {button, 160, 120},            {EmojiSprite("🦆"), 60, 60},
                                           {EmojiSprite("🇺🇸"), 60, 60}, {EmojiSprite("🎈"), 250, 250},
                                           {dot, 72, 72},                 {EmojiSprite("⚙️"), 60, 60}};

    SpriteCache serial(renderer, fonts);
    // A font library of its own keeps this cache from leaning on fonts the serial one has already
    // opened.
    FontLibrary otherFonts;
    SpriteCache ahead(renderer, otherFonts);
    ahead.Prefetch(listed);
    for (const SpriteRequest& request : asked) {
        SCOPED_TRACE(request.sprite.name + " at " + std::to_string(request.width));
        SDL_Texture* expected = serial.Get(request.sprite, request.width, request.height);
        SDL_Texture* made = ahead.Get(request.sprite, request.width, request.height);
        ASSERT_NE(expected, nullptr);
        ASSERT_NE(made, nullptr);
        int ew = 0, eh = 0, mw = 0, mh = 0;
        SDL_QueryTexture(expected, nullptr, nullptr, &ew, &eh);
        SDL_QueryTexture(made, nullptr, nullptr, &mw, &mh);
        // Sizes are compared first, since the pixel buffers take their length from them.
        ASSERT_EQ(mw, ew);
        ASSERT_EQ(mh, eh);
        EXPECT_EQ(DrawnPixels(renderer, made), DrawnPixels(renderer, expected));
        EXPECT_EQ(ahead.Get(request.sprite, request.width, request.height), made) << "kept like any other";
    }
    ahead.EndFrame();
    serial.EndFrame();
    // Pictures that were listed but never asked for must not stay behind as extra entries once the
    // frame has ended.
    EXPECT_EQ(ahead.Size(), serial.Size());
}

// Exact shapes listed twice are drawn ahead, and are the pictures made on request; one listed once
// is still only made when asked for twice.
TEST(SpriteCacheTest, ExactShapesMadeAheadAreThePicturesMadeOnRequest) {
    std::string error;
    const auto sdl = Offscreen::Create(200, 200, error);
    ASSERT_NE(sdl, nullptr) << error;
    SDL_Renderer* renderer = sdl->Renderer();
    Sprite panel;
    panel.kind = SpriteKind::Shape;
    panel.shape = SpriteShape::RoundRect;
    panel.name = "panel";
    panel.corner = 0.2f;
    Sprite dot = panel;
    dot.shape = SpriteShape::Circle;
    dot.name = "dot";
    const Rgba purple{120, 60, 200, 255}, green{60, 203, 90, 230};
    std::vector<SpriteRequest> listed;
    // The panel is listed three times and the 75 dot twice, enough to be made ahead; the 60 dot is
    // listed once. The last three requests carry no tint, and nothing below asks for them.
    for (int i = 0; i < 3; ++i) listed.emplace_back(panel, 160, 115, purple);
    listed.emplace_back(dot, 75, 75, green);
    listed.emplace_back(dot, 75, 75, green);
    listed.emplace_back(dot, 60, 60, green);
    listed.emplace_back(panel, 64, 40);
    listed.emplace_back(dot, 30, 30);
    listed.emplace_back(panel, 100, 20);

    FontLibrary fonts;
    SpriteCache serial(renderer, fonts);
    SpriteCache ahead(renderer, fonts);
    ahead.Prefetch(listed);
    const struct {
        const Sprite& sprite;
        int width, height;
        Rgba tint;
    } asked[] = {{panel, 160, 115, purple}, {dot, 75, 75, green}, {dot, 60, 60, green}};
    for (const auto& a : asked) {
        SCOPED_TRACE(a.sprite.name + " at " + std::to_string(a.width));
        // Even a shape prepared ahead returns null at first, so listing it does not change what
        // the caller sees. The serial cache gets the same first request to keep the two in step.
        EXPECT_EQ(ahead.GetExactShape(a.sprite, a.width, a.height, a.tint), nullptr) << "made on a second request only";
        serial.GetExactShape(a.sprite, a.width, a.height, a.tint);
    }
    for (const auto& a : asked) {
        SCOPED_TRACE(a.sprite.name + " at " + std::to_string(a.width));
        // No EndFrame lies between the two rounds, so a repeat within one frame counts as well.
        SDL_Texture* made = ahead.GetExactShape(a.sprite, a.width, a.height, a.tint);
        SDL_Texture* expected = serial.GetExactShape(a.sprite, a.width, a.height, a.tint);
        ASSERT_NE(made, nullptr);
        ASSERT_NE(expected, nullptr);
        EXPECT_EQ(DrawnPixels(renderer, made), DrawnPixels(renderer, expected));
    }
    ahead.EndFrame();
    serial.EndFrame();
}

}  // namespace
}  // namespace sp
