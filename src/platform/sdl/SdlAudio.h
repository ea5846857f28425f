#pragma once

#include "platform/audio/AudioBackend.h"
#include "platform/sdl/SdlSystem.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace sp {

// Plays the game's sounds through SDL_mixer: one mixer channel per one-shot player and the
// mixer's music stream for the looping track. When no audio device opens, one warning is logged
// and every call still answers (nothing plays, nothing counts as playing).
class SdlAudio final : public AudioBackend {
public:
    SdlAudio();
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // Whether a device is open and sound is heard.
    bool HasDevice() const { return open_; }

    int AddPlayer() override;
    void PlayOnce(int player, const SoundClip& clip, float volumeScale) override;
    bool IsPlaying(int player) const override;
    void SetPlayerVolume(int player, float volume) override;

    void PlayMusic(const SoundClip& clip) override;
    void StopMusic() override;
    bool IsMusicPlaying() const override { return musicPlaying_; }
    void SetMusicVolume(float volume) override;
    void SetMusicMuted(bool muted) override;

    float ClipLength(const SoundClip& clip) const override;

private:
    Mix_Chunk* Chunk(const SoundClip& clip);
    void ApplyMusicVolume();

    SdlSystem sdl_;
    bool open_ = false;
    std::vector<float> playerVolumes_;
    std::map<std::string, Mix_Chunk*> chunks_;
    Mix_Music* music_ = nullptr;
    bool musicPlaying_ = false;
    bool musicMuted_ = false;
    float musicVolume_ = 1.0f;
};

}  // namespace sp
