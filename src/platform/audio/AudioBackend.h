#pragma once

#include "platform/assets/SoundClip.h"

namespace sp {

// What the game asks of the sound hardware: numbered players for one-shot sounds and the one
// looping music track. A back end that cannot open a device still answers every call.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // A new one-shot player; players are never released.
    virtual int AddPlayer() = 0;
    // Plays the clip once on the player, at the player's volume times volumeScale.
    virtual void PlayOnce(int player, const SoundClip& clip, float volumeScale) = 0;
    virtual bool IsPlaying(int player) const = 0;
    virtual void SetPlayerVolume(int player, float volume) = 0;

    // Starts the clip as the looping music track, replacing the current one.
    virtual void PlayMusic(const SoundClip& clip) = 0;
    virtual void StopMusic() = 0;
    virtual bool IsMusicPlaying() const = 0;
    virtual void SetMusicVolume(float volume) = 0;
    // A muted track keeps running silently, so unmuting resumes it where it is.
    virtual void SetMusicMuted(bool muted) = 0;

    // Length of the clip in seconds (0 when unknown).
    virtual float ClipLength(const SoundClip& clip) const = 0;

    // The back end in use. Without one set, a headless back end that plays nothing is used.
    static AudioBackend& Get();
    // nullptr switches back to the built-in headless back end.
    static void Set(AudioBackend* backend);
};

}  // namespace sp
