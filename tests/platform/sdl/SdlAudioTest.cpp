#include "platform/sdl/SdlAudio.h"

#include "platform/log/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace sp {
namespace {

// The dummy driver opens a device that plays into nothing: everything works but is not heard.
TEST(SdlAudioTest, PlaysTheGeneratedClipsOnTheDummyDevice) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SdlAudio audio;
    ASSERT_TRUE(audio.HasDevice());
    const SoundClip earn{"Earn", std::filesystem::path(SP_SOURCE_DIR) / "resources/Sound/Earn.wav"};
    const int player = audio.AddPlayer();
    audio.PlayOnce(player, earn, 1.0f);
    EXPECT_TRUE(audio.IsPlaying(player));
    EXPECT_NEAR(audio.ClipLength(earn), 0.28f, 0.01f);
    unsetenv("SDL_AUDIODRIVER");
}

TEST(SdlAudioTest, NoDeviceMeansOneWarningAndSilence) {
    // A driver that does not exist stands for a machine with no sound card.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    LogCapture logs;
    SdlAudio audio;
    EXPECT_FALSE(audio.HasDevice());
    EXPECT_TRUE(logs.Contains(LogLevel::Warning, "the game goes on without sound"));
    const SoundClip click{"Click", std::filesystem::path(SP_SOURCE_DIR) / "resources/Sound/Click.wav"};
    const int player = audio.AddPlayer();
    audio.PlayOnce(player, click, 1.0f);
    EXPECT_FALSE(audio.IsPlaying(player));
    audio.PlayMusic(click);
    EXPECT_TRUE(audio.IsMusicPlaying());  // the track runs, silently, as far as the game knows
    EXPECT_GT(audio.ClipLength(click), 0.0f);
    unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
}  // namespace sp
