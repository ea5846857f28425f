#include "platform/sdl/TextCache.h"

#include "platform/sdl/FontLibrary.h"
#include "platform/sdl/Offscreen.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sp {
namespace {

TextStyle Style(int pixelSize, Rgba color = {255, 255, 255, 255}, int wrapWidth = 0, TextAlign align = TextAlign::Left) {
    TextStyle style;
    style.pixelSize = pixelSize;
    style.color = color;
    style.wrapWidth = wrapWidth;
    style.align = align;
    return style;
}

// The pixels of a text's texture as drawn, unscaled, onto a cleared target.
std::vector<std::uint8_t> DrawnPixels(SDL_Renderer* renderer, const TextImage& image) {
    SDL_SetRenderDrawColor(renderer, 10, 20, 30, 255);
    SDL_RenderClear(renderer);
    const SDL_Rect at{0, 0, image.width, image.height};
    SDL_RenderCopy(renderer, image.texture, nullptr, &at);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(image.width) * image.height * 4);
    SDL_RenderReadPixels(renderer, &at, SDL_PIXELFORMAT_RGBA32, pixels.data(), image.width * 4);
    return pixels;
}

// Texts drawn ahead on worker threads are the very pictures the serial path draws, whatever the
// draw then asks for: a listed text, one fitted to a box (its smaller sizes included), one in
// another colour than listed, one never listed, or a listed one never asked for at all; and the
// cache ends as the serial path leaves it.
TEST(TextCacheTest, TextsDrawnAheadAreThePicturesDrawnOnRequest) {
    std::string error;
    const auto sdl = Offscreen::Create(400, 200, error);
    ASSERT_NE(sdl, nullptr) << error;
    SDL_Renderer* renderer = sdl->Renderer();
    FontLibrary fonts;
    if (!fonts.Has(FontFace::Latin)) GTEST_SKIP() << "no text face installed";
    const TextFit box{60, 20, 7};
    const std::vector<TextRequest> listed{
        {"Lv 80", Style(24), {}},
        {"+76.9K", Style(18, {30, 40, 60, 255}), {}},
        {"\xF0\x9F\x9B\x9F" "0/21", Style(16), {}},  // an emoji run inside the text
        {"for 5 min and a long while after", Style(14, {255, 255, 255, 255}, 90, TextAlign::Center), {}},
        {"LEVEL UP", Style(30), box},
        {"\xE5\x8D\x87\xE7\xBA\xA7", Style(20), {}},  // Chinese
        {"never drawn", Style(12), {}},
    };
    struct Asked {
        std::string text;
        TextStyle style;
        TextFit fit;
    };
    const std::vector<Asked> asked{
        {"+76.9K", Style(18, {30, 40, 60, 255}), {}},
        {"Lv 80", Style(24), {}},
        {"LEVEL UP", Style(30), box},
        {"\xF0\x9F\x9B\x9F" "0/21", Style(16), {}},
        {"for 5 min and a long while after", Style(14, {255, 255, 255, 255}, 90, TextAlign::Center), {}},
        {"Lv 80", Style(24, {250, 200, 0, 255}), {}},
        {"not listed", Style(15), {}},
        {"\xE5\x8D\x87\xE7\xBA\xA7", Style(20), {}},
    };

    TextCache serial(renderer, fonts);
    FontLibrary otherFonts;
    TextCache ahead(renderer, otherFonts);
    ahead.Prefetch(listed);
    for (const Asked& request : asked) {
        SCOPED_TRACE(request.text + " at " + std::to_string(request.style.pixelSize));
        const TextImage expected = serial.GetFitted(request.text, request.style, request.fit);
        const TextImage made = ahead.GetFitted(request.text, request.style, request.fit);
        ASSERT_NE(expected.texture, nullptr);
        ASSERT_NE(made.texture, nullptr);
        ASSERT_EQ(made.width, expected.width);
        ASSERT_EQ(made.height, expected.height);
        EXPECT_EQ(DrawnPixels(renderer, made), DrawnPixels(renderer, expected));
        EXPECT_EQ(ahead.GetFitted(request.text, request.style, request.fit).texture, made.texture) << "kept like any other";
    }
    EXPECT_EQ(ahead.Size(), serial.Size());
    ahead.EndFrame();
    serial.EndFrame();
    EXPECT_EQ(ahead.Size(), serial.Size());
}

// A text fitted to a box shrinks a tenth at a time until it fits, and no further than the fit's
// smallest size.
TEST(TextCacheTest, AFittedTextShrinksUntilItFits) {
    std::string error;
    const auto sdl = Offscreen::Create(64, 64, error);
    ASSERT_NE(sdl, nullptr) << error;
    FontLibrary fonts;
    if (!fonts.Has(FontFace::Latin)) GTEST_SKIP() << "no text face installed";
    TextCache cache(sdl->Renderer(), fonts);
    const TextImage natural = cache.Get("Collect", Style(40));
    ASSERT_NE(natural.texture, nullptr);

    const TextImage fitted = cache.GetFitted("Collect", Style(40), {natural.width * 0.6f, 100, 10});
    EXPECT_LE(fitted.width, natural.width * 0.6f);
    EXPECT_GT(fitted.width, natural.width * 0.45f) << "the largest size that fits, not a smaller one";

    const TextImage floor = cache.GetFitted("Collect", Style(40), {1, 1, 20});
    EXPECT_EQ(floor.height, cache.Get("Collect", Style(20)).height) << "stops at the smallest size";
}

}  // namespace
}  // namespace sp
