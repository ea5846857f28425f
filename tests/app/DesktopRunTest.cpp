// Runs the program's picture-making paths with no display and looks at what they produce.
#include "support/TempDir.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>

namespace sp {
namespace {

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class DesktopRunTest : public ::testing::Test {
protected:
    // Runs the program with the given environment prefix; returns its status, stderr in `err`.
    int Run(const std::string& environment, const std::string& arguments, std::string& err) const {
        const auto errFile = dir.Path() / "stderr.txt";
        const std::string command = environment + " XDG_DATA_HOME='" + (dir.Path() / "data").string() + "' '" +
                                    SP_SPLASHPARK_EXE + "' " + arguments + " >/dev/null 2>'" + errFile.string() +
                                    "' </dev/null";
        const int raw = std::system(command.c_str());
        err = ReadFile(errFile);
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }

    TempDir dir{"desktop-run"};
};

TEST_F(DesktopRunTest, ScreenshotAfterTwentySecondsShowsTheParkWithVisitorsAndTheTopBar) {
    const auto png = dir.Path() / "park.png";
    std::string err;
    ASSERT_EQ(Run("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy",
                  "--screenshot '" + png.string() + "' --seconds 20 --save '" + (dir.Path() / "save.db").string() + "'", err),
              0)
        << err;
    SDL_Surface* loaded = IMG_Load(png.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->w, 540);
    EXPECT_EQ(image->h, 960);

    // The park fills the middle of the screen: ground, pool, buildings, slides in many colours,
    // and visitors, whose skin is drawn in its own colour.
    std::set<std::uint32_t> colours;
    int skin = 0;
    const auto* pixels = static_cast<const std::uint8_t*>(image->pixels);
    for (int y = image->h / 5; y < image->h * 4 / 5; ++y) {
        for (int x = 0; x < image->w; ++x) {
            const std::uint8_t* p = pixels + y * image->pitch + x * 4;
            colours.insert((p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4));
            skin += std::abs(p[0] - 246) <= 4 && std::abs(p[1] - 205) <= 4 && std::abs(p[2] - 170) <= 4;
        }
    }
    // The top bar over the park: light texts (gold, diamonds, level) on its dark band.
    int lightInTopBar = 0;
    for (int y = 0; y < image->h / 8; ++y)
        for (int x = 0; x < image->w; ++x) {
            const std::uint8_t* p = pixels + y * image->pitch + x * 4;
            lightInTopBar += p[0] > 200 && p[1] > 200 && p[2] > 200;
        }
    SDL_FreeSurface(image);
    EXPECT_GE(lightInTopBar, 150) << "no top bar texts drawn";
    EXPECT_GE(colours.size(), 12u);
    EXPECT_GE(skin, 10) << "no visitor drawn";
}

// A house video opened two seconds before the picture: its dark full-screen card with the
// countdown ring part filled.
TEST_F(DesktopRunTest, ScreenshotWithAHouseVideoOpenShowsItsCountdown) {
    const auto png = dir.Path() / "video.png";
    std::string err;
    ASSERT_EQ(Run("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy",
                  "--screenshot '" + png.string() + "' --seconds 3 --ads house --show-ad rewarded@0.5 --save '" +
                      (dir.Path() / "save.db").string() + "'",
                  err),
              0)
        << err;
    SDL_Surface* loaded = IMG_Load(png.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(image, nullptr);
    const auto* pixels = static_cast<const std::uint8_t*>(image->pixels);
    auto count = [&](int x0, int y0, int x1, int y1, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const std::uint8_t* p = pixels + y * image->pitch + x * 4;
                n += std::abs(p[0] - r) <= 6 && std::abs(p[1] - g) <= 6 && std::abs(p[2] - b) <= 6;
            }
        return n;
    };
    // The card's navy down the left edge, and the ring's yellow where the countdown sits.
    const int navyEdge = count(0, 0, 20, image->h, 11, 61, 107);
    const int yellowRing = count(image->w * 2 / 5, image->h * 5 / 8, image->w * 3 / 5, image->h * 7 / 9, 255, 210, 60);
    SDL_FreeSurface(image);
    EXPECT_GE(navyEdge, 20 * 960 * 9 / 10);
    EXPECT_GE(yellowRing, 200);
}

TEST_F(DesktopRunTest, AScreenshotShowsTheParkOfTheWorldMadeCurrent) {
    // The mean colour of a patch of open ground at the left edge, per world.
    auto groundOf = [this](int world) {
        const auto png = dir.Path() / ("world" + std::to_string(world) + ".png");
        std::string err;
        EXPECT_EQ(Run("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy",
                      "--screenshot '" + png.string() + "' --seconds 2 --preset maxed --world " + std::to_string(world),
                      err),
                  0)
            << err;
        std::array<double, 3> mean{};
        SDL_Surface* loaded = IMG_Load(png.c_str());
        if (!loaded) return mean;
        SDL_Surface* image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        const auto* pixels = static_cast<const std::uint8_t*>(image->pixels);
        int count = 0;
        for (int y = image->h * 58 / 100; y < image->h * 66 / 100; ++y)
            for (int x = 4; x < image->w / 14; ++x, ++count)
                for (int c = 0; c < 3; ++c) mean[c] += pixels[y * image->pitch + x * 4 + c];
        SDL_FreeSurface(image);
        for (double& channel : mean) channel /= count;
        return mean;
    };
    const auto first = groundOf(0);
    const auto fourth = groundOf(3);
    double difference = 0;
    for (int c = 0; c < 3; ++c) difference += std::abs(first[c] - fourth[c]);
    EXPECT_GT(difference, 60) << "world 3's ground looks like world 0's";
}

TEST_F(DesktopRunTest, WithoutADisplayTheWindowRunPointsToHeadless) {
    std::string err;
    // Without a runtime folder the Wayland library has a line of its own to say; only ours shows.
    EXPECT_EQ(Run("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_RUNTIME_DIR SDL_AUDIODRIVER=dummy", "", err), 2);
    EXPECT_EQ(err.rfind("splashpark: no display", 0), 0u) << err;
    EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
    EXPECT_NE(err.find("--headless"), std::string::npos) << err;
}

}  // namespace
}  // namespace sp
