#include "platform/sdl/Screenshot.h"

#include "platform/sdl/Offscreen.h"
#include "support/TempDir.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <memory>

namespace sp {
namespace {

// A picture drawn twice as large is written at its own size, each 2 x 2 block averaged: a
// hard black-and-white edge that falls inside a block comes out grey, a block of one colour keeps it.
TEST(ScreenshotTest, ASupersampledPictureIsAveragedDownToItsSize) {
    std::string error;
    auto offscreen = Offscreen::Create(8, 4, error);
    ASSERT_NE(offscreen, nullptr) << error;
    SDL_Renderer* renderer = offscreen->Renderer();
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_SetRenderDrawColor(renderer, 255, 255, 255, 255);
    const SDL_Rect white{0, 0, 3, 4};  // columns 0..2: the edge cuts the second block in half
    SDL_RenderFillRect(renderer, &white);
    SDL_RenderFlush(renderer);

    TempDir dir("screenshot");
    const auto file = dir.Path() / "small.png";
    ASSERT_TRUE(SaveScreenshot(renderer, file, error, 2)) << error;
    SDL_Surface* loaded = IMG_Load(file.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* picture = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->w, 4);
    EXPECT_EQ(picture->h, 2);
    auto red = [&](int x, int y) { return static_cast<const Uint8*>(picture->pixels)[y * picture->pitch + x * 4]; };
    EXPECT_EQ(red(0, 0), 255);
    EXPECT_NEAR(red(1, 0), 128, 1);
    EXPECT_EQ(red(2, 1), 0);
    SDL_FreeSurface(picture);
}

TEST(ScreenshotTest, AFileThatCannotBeWrittenIsReported) {
    std::string error;
    auto offscreen = Offscreen::Create(4, 4, error);
    ASSERT_NE(offscreen, nullptr) << error;
    TempDir dir("screenshot");
    const auto file = dir.Path() / "missing" / "shot.png";
    EXPECT_FALSE(SaveScreenshot(offscreen->Renderer(), file, error));
    EXPECT_NE(error.find("shot.png"), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace
}  // namespace sp
