/*
 * Checks when drawing code may write straight into a software renderer's pixels.
 * SoftwareTarget::Ready hands out the surface behind the renderer and fills in the viewport's
 * rectangle, or returns null. One test draws through SDL and looks for the pixel in that surface;
 * the other changes one renderer state at a time, then tries a renderer that Offscreen did not
 * make.
 */
#include "platform/sdl/SoftwareTarget.h"

#include "platform/sdl/Offscreen.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace sp {
namespace {

// What was drawn before is in the picture once it is handed out, and the viewport's place in
// it comes with it.
TEST(SoftwareTargetTest, HandsOutTheOffscreenPictureWithWhatWasDrawnInIt) {
    std::string error;
    const auto offscreen = Offscreen::Create(40, 30, error);
    ASSERT_NE(offscreen, nullptr) << error;
    SDL_Renderer* renderer = offscreen->Renderer();
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 10, 200, 30, 255);
    const SDL_Rect viewport{5, 4, 20, 16};
    SDL_RenderSetViewport(renderer, &viewport);
    const SDL_Rect dot{2, 3, 1, 1};
    SDL_RenderFillRect(renderer, &dot);
    SDL_Rect area{};
    // No SDL_RenderFlush comes first, so Ready itself has to carry out drawing that SDL may still
    // have queued.
    SDL_Surface* picture = SoftwareTarget::Ready(renderer, area);
    ASSERT_EQ(picture, offscreen->Surface());
    EXPECT_EQ(area.x, 5);
    EXPECT_EQ(area.y, 4);
    EXPECT_EQ(area.w, 20);
    EXPECT_EQ(area.h, 16);
    // The dot is relative to the viewport: column 5 + 2 = 7, row 4 + 3 = 7. The mask drops the
    // padding byte, leaving 10, 200, 30 as 0x0AC81E.
    const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(picture->pixels) + 7 * picture->pitch);
    EXPECT_EQ(row[7] & 0xFFFFFF, 0x0AC81Eu);
}

// Where the renderer would clip, scale or draw elsewhere, or for a renderer it does not know,
// there is no picture to write to.
TEST(SoftwareTargetTest, HasNoPictureWhereWritingItWouldDrawWrongly) {
    std::string error;
    const auto offscreen = Offscreen::Create(40, 30, error);
    ASSERT_NE(offscreen, nullptr) << error;
    SDL_Renderer* renderer = offscreen->Renderer();
    SDL_Texture* elsewhere = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, 8, 8);
    ASSERT_NE(elsewhere, nullptr);
    const SDL_Rect clip{0, 0, 10, 10};
    const struct {
        const char* name;
        std::function<void()> set, reset;
    } cases[] = {
        {"a clip", [&] { SDL_RenderSetClipRect(renderer, &clip); }, [&] { SDL_RenderSetClipRect(renderer, nullptr); }},
        {"a scale", [&] { SDL_RenderSetScale(renderer, 2, 2); }, [&] { SDL_RenderSetScale(renderer, 1, 1); }},
        {"a render target", [&] { SDL_SetRenderTarget(renderer, elsewhere); }, [&] { SDL_SetRenderTarget(renderer, nullptr); }},
    };
    SDL_Rect area{};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.set();
        EXPECT_EQ(SoftwareTarget::Ready(renderer, area), nullptr);
        c.reset();
        // A picture after the reset shows that this state alone caused the refusal, and that the
        // next case starts from a usable renderer.
        EXPECT_NE(SoftwareTarget::Ready(renderer, area), nullptr);
    }
    SDL_DestroyTexture(elsewhere);

    SDL_Surface* own = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGB888);
    ASSERT_NE(own, nullptr);
    SDL_Renderer* unknown = SDL_CreateSoftwareRenderer(own);
    ASSERT_NE(unknown, nullptr);
    EXPECT_EQ(SoftwareTarget::Ready(unknown, area), nullptr);
    SDL_DestroyRenderer(unknown);
    SDL_FreeSurface(own);
}

}  // namespace
}  // namespace sp
