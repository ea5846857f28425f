/*
 * Checks how a text is cut into runs by face, how a font family is looked up by name, and that an
 * emoji drawn directly is the picture SDL_ttf renders. The run cases call a static function and
 * need no FontLibrary object. The other tests depend on the fonts of the machine, so they check
 * less, or skip, where a font is missing.
 */
#include "platform/sdl/FontLibrary.h"

#include "platform/sdl/Offscreen.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace sp {
namespace {

struct RunCase {
    const char* text;
    std::vector<TextRun> runs;
};

class SplitRunsTest : public ::testing::TestWithParam<RunCase> {};

TEST_P(SplitRunsTest, PicksTheFaceOfEachStretch) { EXPECT_EQ(FontLibrary::SplitRuns(GetParam().text), GetParam().runs); }

// Spaces and digits stay in a Chinese run, so "等级 12" is one run, but they do not join an emoji:
// in "🪙 40K" the space already opens the Latin run.
INSTANTIATE_TEST_SUITE_P(
    Texts, SplitRunsTest,
    ::testing::Values(RunCase{"Lv 12", {{FontFace::Latin, "Lv 12"}}},
                      RunCase{"等级 12", {{FontFace::Chinese, "等级 12"}}},
                      RunCase{"🪙 40K", {{FontFace::Emoji, "🪙"}, {FontFace::Latin, " 40K"}}},
                      // The variation selector stays with its emoji.
                      RunCase{"❄️x2", {{FontFace::Emoji, "❄️"}, {FontFace::Latin, "x2"}}},
                      RunCase{"金币🪙", {{FontFace::Chinese, "金币"}, {FontFace::Emoji, "🪙"}}},
                      RunCase{"", {}}));

TEST(FontLibraryTest, FindsOnlyTheFamilyAskedFor) {
    EXPECT_FALSE(FontLibrary::Find("No Such Family 12345").has_value());
    // The family may not be installed, so the path is checked only when the lookup finds it.
    if (const auto dejavu = FontLibrary::Find("DejaVu Sans")) {
        EXPECT_TRUE(std::filesystem::exists(dejavu->path));
    }
}

// A sprite's emoji, drawn straight from the face or shaped as a text, is the same picture.
class DrawEmojiTest : public ::testing::TestWithParam<const char*> {};

TEST_P(DrawEmojiTest, IsThePictureTheTextPathDraws) {
    std::string error;
    const auto sdl = Offscreen::Create(4, 4, error);
    ASSERT_NE(sdl, nullptr) << error;
    FontLibrary fonts;
    if (!fonts.Has(FontFace::Emoji)) GTEST_SKIP() << "no emoji face installed";
    const std::string glyph = GetParam();

    SDL_Surface* drawn = fonts.DrawEmoji(glyph);
    SDL_Surface* text = TTF_RenderUTF8_Blended(fonts.Get(FontFace::Emoji, FontLibrary::EMOJI_BITMAP_SIZE), glyph.c_str(),
                                               SDL_Color{255, 255, 255, 255});
    // The text path's surface is converted to the format asked of DrawEmoji, so that the bytes of
    // both can be compared.
    SDL_Surface* expected = text ? SDL_ConvertSurfaceFormat(text, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    SDL_FreeSurface(text);
    ASSERT_NE(drawn, nullptr);
    ASSERT_NE(expected, nullptr);
    EXPECT_EQ(drawn->format->format, SDL_PIXELFORMAT_RGBA32);
    ASSERT_EQ(drawn->w, expected->w);
    ASSERT_EQ(drawn->h, expected->h);
    int differing = 0;
    // Rows are compared one at a time over their w * 4 bytes of pixels, since each surface has its
    // own pitch and may pad its rows.
    for (int y = 0; y < drawn->h; ++y)
        differing += std::memcmp(static_cast<const Uint8*>(drawn->pixels) + y * drawn->pitch,
                                 static_cast<const Uint8*>(expected->pixels) + y * expected->pitch,
                                 static_cast<std::size_t>(drawn->w) * 4) != 0;
    EXPECT_EQ(differing, 0) << "rows that differ";
    SDL_FreeSurface(drawn);
    SDL_FreeSurface(expected);
}

// A plain emoji, one with the colour selector, and a flag (two codepoints the face joins).
INSTANTIATE_TEST_SUITE_P(Glyphs, DrawEmojiTest, ::testing::Values("🪙", "⚙️", "🇺🇸"));

}  // namespace
}  // namespace sp
