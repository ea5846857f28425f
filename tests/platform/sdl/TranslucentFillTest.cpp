/*
 * Checks TranslucentFill against SDL's own blended rectangle fill: the same background is painted
 * twice, filled once each way, and the two pictures are compared pixel by pixel. Every case runs
 * on an Offscreen picture and on a plain surface with a software renderer. The background lambda
 * sets the viewport, clip, blend mode and colour as well as the pixels, so it has to run before
 * each fill. A second test covers the fills that are declined with false.
 */
#include "platform/sdl/TranslucentFill.h"

#include "platform/sdl/Offscreen.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace sp {
namespace {

struct FillCase {
    const char* name;
    SDL_Rect rect;
    Rgba color;
    // Empty means the whole target and no clip. The rectangle counts from the viewport's corner:
    // {-5, 5, 150, 60} in the viewport {12, 9, 130, 100} would span columns 7 to 156 and is cut to
    // 12 to 141.
    std::optional<SDL_Rect> viewport, clip;
};

// With true, on an offscreen picture, which is blended where it is; with false, on a software
// renderer's own surface, read back and copied again.
class TranslucentFillTest : public ::testing::TestWithParam<std::tuple<FillCase, bool>> {};

// The band blended here is the renderer's own blended fill, bit for bit, over a background of
// every colour: inside the picture, past its edges, in an inset viewport and under a clip.
TEST_P(TranslucentFillTest, BlendsThePixelsTheRenderersFillBlends) {
    const auto& [c, offscreenPicture] = GetParam();
    std::string error;
    const auto offscreen = offscreenPicture ? Offscreen::Create(160, 120, error) : nullptr;
    SDL_Surface* target = offscreen ? offscreen->Surface() : SDL_CreateRGBSurfaceWithFormat(0, 160, 120, 32, SDL_PIXELFORMAT_RGB888);
    ASSERT_NE(target, nullptr) << error;
    SDL_Renderer* renderer = offscreen ? offscreen->Renderer() : SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(renderer, nullptr);
    {
        // The inner scope destroys the fill before the renderer it was built on is destroyed
        // below.
        TranslucentFill fill(renderer);
        auto background = [&] {
            SDL_RenderSetViewport(renderer, nullptr);
            SDL_RenderSetClipRect(renderer, nullptr);
            auto* pixels = static_cast<std::uint32_t*>(target->pixels);
            // Multiplying by an odd number modulo 2^24 gives every pixel index its own colour: 0
            // stays black and 1 becomes 0x3779B1. The plain index relies on rows without padding,
            // which holds for 160 pixels of 4 bytes.
            for (int i = 0; i < target->w * target->h; ++i) pixels[i] = (static_cast<std::uint32_t>(i) * 2654435761u) & 0xFFFFFF;
            SDL_RenderSetViewport(renderer, c.viewport ? &*c.viewport : nullptr);
            SDL_RenderSetClipRect(renderer, c.clip ? &*c.clip : nullptr);
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(renderer, c.color.r, c.color.g, c.color.b, c.color.a);
        };
        auto picture = [&] {
            // SDL may still hold the fill in its command queue; without the flush the pixels could
            // be read before it is drawn.
            SDL_RenderFlush(renderer);
            const auto* pixels = static_cast<const std::uint32_t*>(target->pixels);
            return std::vector<std::uint32_t>(pixels, pixels + target->w * target->h);
        };
        background();
        const std::vector<std::uint32_t> before = picture();
        SDL_RenderFillRect(renderer, &c.rect);
        const std::vector<std::uint32_t> expected = picture();
        // If the fill changed nothing, the comparison below would pass without proving anything.
        ASSERT_NE(expected, before) << "the case blends something";
        background();
        ASSERT_TRUE(fill.Fill(c.rect, c.color));
        EXPECT_EQ(picture(), expected);
    }
    if (offscreen) return;
    // Only the pair made by hand is destroyed by hand, the renderer first because it draws into
    // the surface.
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}

// Six cases on two kinds of target make twelve runs.
INSTANTIATE_TEST_SUITE_P(
    Bands, TranslucentFillTest,
    ::testing::Combine(::testing::Values(FillCase{"top bar", {0, 0, 160, 40}, {11, 61, 107, 204}, {}, {}},
                      FillCase{"faint", {10, 20, 100, 60}, {250, 250, 250, 1}, {}, {}},
                      FillCase{"nearly opaque", {10, 20, 100, 60}, {0, 255, 30, 254}, {}, {}},
                      FillCase{"past the edges", {-20, 70, 220, 80}, {190, 30, 30, 128}, {}, {}},
                      FillCase{"in an inset viewport", {-5, 5, 150, 60}, {90, 10, 200, 77}, SDL_Rect{12, 9, 130, 100}, {}},
                      FillCase{"under a clip", {0, 0, 160, 120}, {40, 40, 40, 150}, {}, SDL_Rect{30, 25, 90, 70}}),
                       ::testing::Bool()),
    [](const auto& info) {
        // Test names may not hold spaces, so "top bar" with true becomes "top_bar_offscreen".
        std::string name = std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? " offscreen" : " read back");
        for (char& ch : name)
            if (ch == ' ') ch = '_';
        return name;
    });

TEST(TranslucentFillTest, LeavesOpaqueColoursAndSmallRectanglesToTheRenderer) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 160, 120, 32, SDL_PIXELFORMAT_RGB888);
    ASSERT_NE(target, nullptr);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(renderer, nullptr);
    {
        TranslucentFill fill(renderer);
        // With blending on, the next two refusals can only come from the full alpha and from the
        // size of 10 by 10.
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        EXPECT_FALSE(fill.Fill({0, 0, 160, 120}, {10, 20, 30, 255}));
        EXPECT_FALSE(fill.Fill({0, 0, 10, 10}, {10, 20, 30, 100}));
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        EXPECT_FALSE(fill.Fill({0, 0, 160, 120}, {10, 20, 30, 100})) << "an unblended fill overwrites";
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}

}  // namespace
}  // namespace sp
