/*
 * Plays music and effects through SoundMgr against a headless audio backend that records requests
 * instead of making sound. The clips are scratch files, and the switch for sound arrives as a
 * MusicStateChange message, which SettingsMgr also stores. Start() must come after any stored
 * setting a test needs, because the settings are read and posted during it.
 */
#include "core/SoundMgr.h"

#include "support/FreshRun.h"
#include "core/LocalSave.h"
#include "core/Send.h"
#include "core/SettingsMgr.h"
#include "platform/audio/AudioSource.h"
#include "platform/headless/HeadlessAudio.h"
#include "support/ScratchResources.h"

#include <gtest/gtest.h>

namespace sp {
namespace {

using test::Local;

class SoundMgrTest : public ::testing::Test {
protected:
    SoundMgrTest() : run("UTC", Local(2026, 1, 1, 12)) {
        // The backend is installed before a test calls Start(), so what the manager plays reaches
        // this recorder.
        AudioBackend::Set(&audio);
        for (const char* name : {"Click", "Earn", "Theme"})
            resources.Write(std::string("Sound/") + name + ".wav", "RIFF");
        // Half a second is short enough for the one-second run in the reuse test to free the
        // players.
        audio.SetClipLength("Click", 0.5f);
    }
    // The backend holds a pointer to a member of this fixture. The destructor body runs before
    // members are destroyed, so the pointer is cleared while audio still exists.
    ~SoundMgrTest() override { AudioBackend::Set(nullptr); }

    // Start-up order: the sound manager listens before the settings post the stored switches.
    static SoundMgr& Start() {
        SoundMgr& sound = SoundMgr::Instance();
        sound.Init();
        SettingsMgr::Instance().Init();
        return sound;
    }
    // Counts effect requests alone, so that music requests in the same list do not disturb the
    // result.
    int PlayOnceCount() const {
        int n = 0;
        for (const auto& r : audio.Requests()) n += r.kind == HeadlessAudio::RequestKind::PlayOnce ? 1 : 0;
        return n;
    }

    test::FreshRun run;
    test::ScratchResources resources;
    HeadlessAudio audio;
};

TEST_F(SoundMgrTest, SoundsPlayingTogetherUseTheirOwnPlayersWhichAreReusedOnceFree) {
    SoundMgr& sound = Start();
    for (int i = 0; i < 3; ++i) sound.PlayAudio("Click");
    ASSERT_EQ(PlayOnceCount(), 3);
    EXPECT_EQ(audio.Requests()[0].player, 0);
    EXPECT_EQ(audio.Requests()[1].player, 1);
    EXPECT_EQ(audio.Requests()[2].player, 2);
    EXPECT_EQ(sound.Sources().size(), 3u);
    // The players are components on one child node, one for each sound that overlapped.
    EXPECT_EQ(sound.GetNode()->Find("soundGo")->Components().size(), 3u);

    run.PlaySeconds(1);
    sound.PlayAudio("Earn");
    // After one second the 0.5 second clicks have ended, so the lowest free player, 0, takes the
    // new clip and the pool stays at three.
    EXPECT_EQ(audio.Requests().back().player, 0);
    EXPECT_EQ(audio.Requests().back().clip, "Earn");
    EXPECT_EQ(sound.Sources().size(), 3u);
}

TEST_F(SoundMgrTest, SwitchingSoundOffMutesTheMusicAndSkipsEffects) {
    SoundMgr& sound = Start();
    sound.PlayBgMusic("Theme");
    EXPECT_EQ(audio.MusicClip(), "Theme");
    EXPECT_FALSE(audio.MusicMuted());

    Send::SendMsg(SendType::MusicStateChange, {false});
    EXPECT_TRUE(audio.MusicMuted());
    sound.PlayAudio("Click");
    EXPECT_EQ(PlayOnceCount(), 0);
    EXPECT_FALSE(LocalSave::GetBool(SettingsMgr::MUSIC_KEY, true));

    Send::SendMsg(SendType::MusicStateChange, {true});
    EXPECT_FALSE(audio.MusicMuted());
    // An effect skipped while sound was off is dropped, not queued for the moment it comes back
    // on.
    EXPECT_EQ(PlayOnceCount(), 0);
}

TEST_F(SoundMgrTest, AStoredSoundOffStartsTheMusicMuted) {
    LocalSave::SetBool(SettingsMgr::MUSIC_KEY, false);
    SoundMgr& sound = Start();
    sound.PlayBgMusic("Theme");
    EXPECT_TRUE(audio.MusicMuted());
    // Muted music still runs, so switching sound on later needs no new start.
    EXPECT_TRUE(audio.IsMusicPlaying());
}

TEST_F(SoundMgrTest, MissingClipsPlayNothingAndAreAskedForOnce) {
    SoundMgr& sound = Start();
    sound.PlayBgMusic("Nope");
    sound.PlayAudio("Nope");
    EXPECT_TRUE(audio.Requests().empty());
    EXPECT_FALSE(sound.GetClip("Nope").has_value());
    EXPECT_TRUE(sound.GetClip("Click").has_value());
}

TEST_F(SoundMgrTest, VolumesAreZeroWhenClosed) {
    SoundMgr& sound = Start();
    sound.SetMusicVol(0.4f, false);
    EXPECT_FLOAT_EQ(audio.MusicVolume(), 0.4f);
    // The second argument means closed and overrides the volume: 0.4 with true gives 0.
    sound.SetMusicVol(0.4f, true);
    EXPECT_FLOAT_EQ(audio.MusicVolume(), 0.0f);
    // Player 0 comes into being with the first effect, so one is played before its volume is read.
    sound.PlayAudio("Click");
    sound.SetSoundVo(0.5f, false);
    EXPECT_FLOAT_EQ(audio.PlayerVolume(0), 0.5f);
    sound.SetSoundVo(0.5f, true);
    EXPECT_FLOAT_EQ(audio.PlayerVolume(0), 0.0f);
}

}  // namespace
}  // namespace sp
