/*
 * Passes a node's sound calls on to the back end in use, along a path fixed at construction: the
 * shared music track for a looping source, a numbered player otherwise. Volume and mute are also
 * kept here, so both can be set before a player exists.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioBackend.h"

namespace sp {

AudioSource::AudioSource(bool loop) : loop_(loop) {}

// The player is requested on first use and starts with the stored volume. Mute is sent as volume
// 0, since players have no mute of their own.
int AudioSource::Player() {
    if (player_ < 0) {
        AudioBackend& backend = AudioBackend::Get();
        player_ = backend.AddPlayer();
        backend.SetPlayerVolume(player_, mute_ ? 0.0f : volume_);
    }
    return player_;
}

void AudioSource::Play() {
    if (!clip_) return;
    AudioBackend& backend = AudioBackend::Get();
    if (loop_) {
        // Volume and mute belong to the shared track, so both are sent before the music starts.
        backend.SetMusicVolume(volume_);
        backend.SetMusicMuted(mute_);
        backend.PlayMusic(*clip_);
    } else {
        backend.PlayOnce(Player(), *clip_, 1.0f);
    }
}

void AudioSource::Stop() {
    if (loop_) AudioBackend::Get().StopMusic();
}

void AudioSource::PlayOneShot(const SoundClip& clip, float volumeScale) {
    if (loop_) return;
    AudioBackend::Get().PlayOnce(Player(), clip, volumeScale);
}

bool AudioSource::IsPlaying() const {
    if (loop_) return AudioBackend::Get().IsMusicPlaying();
    return player_ >= 0 && AudioBackend::Get().IsPlaying(player_);
}

void AudioSource::SetVolume(float volume) {
    volume_ = volume;
    if (loop_) AudioBackend::Get().SetMusicVolume(volume);
    else if (player_ >= 0) AudioBackend::Get().SetPlayerVolume(player_, mute_ ? 0.0f : volume);
}

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    if (loop_) AudioBackend::Get().SetMusicMuted(mute);
    else if (player_ >= 0) AudioBackend::Get().SetPlayerVolume(player_, mute ? 0.0f : volume_);
}

}  // namespace sp
