#include "platform/sdl/SdlAudio.h"

#include "platform/log/Log.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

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

// What the process writes on its stderr while it is alive, read back at the end.
class StderrCapture {
public:
    StderrCapture() : file_(std::tmpfile()), saved_(dup(STDERR_FILENO)) {
        std::fflush(stderr);
        dup2(fileno(file_), STDERR_FILENO);
    }
    ~StderrCapture() {
        Restore();
        std::fclose(file_);
    }
    std::string Text() {
        Restore();
        std::string text;
        std::rewind(file_);
        for (int c; (c = std::fgetc(file_)) != EOF;) text += static_cast<char>(c);
        return text;
    }

private:
    void Restore() {
        if (saved_ < 0) return;
        std::fflush(stderr);
        dup2(saved_, STDERR_FILENO);
        close(saved_);
        saved_ = -1;
    }
    std::FILE* file_;
    int saved_;
};

TEST(SdlAudioTest, TheSoundLibraryComplainsOnlyThroughTheLog) {
    // A card that is not there: the ALSA library has its own lines to say about it.
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    setenv("AUDIODEV", "hw:99", 1);
    LogCapture logs;
    std::string printed;
    {
        StderrCapture err;
        SdlAudio audio;
        EXPECT_FALSE(audio.HasDevice());
        printed = err.Text();
    }
    EXPECT_EQ(printed, "");
    int warnings = 0;
    bool alsaInfo = false;
    for (const LogRecord& record : logs.Records()) {
        if (record.level != LogLevel::Info) ++warnings;
        if (record.level == LogLevel::Info && record.text.rfind("ALSA: ", 0) == 0) alsaInfo = true;
    }
    EXPECT_EQ(warnings, 1);
    EXPECT_TRUE(alsaInfo);
    unsetenv("AUDIODEV");
    unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
}  // namespace sp
