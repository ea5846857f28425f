#pragma once

#include "platform/assets/SoundClip.h"
#include "platform/scene/Component.h"

#include <optional>

namespace sp {

// A sound player on a node. A looping source is the music track (there is one music track, so
// the last looping source played owns it); any other source is a one-shot player of its own.
class AudioSource : public Component {
public:
    explicit AudioSource(bool loop = false);

    bool Loop() const { return loop_; }
    void SetClip(std::optional<SoundClip> clip) { clip_ = std::move(clip); }
    const std::optional<SoundClip>& Clip() const { return clip_; }

    // Starts the source's own clip (nothing without one).
    void Play();
    void Stop();
    // Plays a clip once on this player, at its volume times volumeScale.
    void PlayOneShot(const SoundClip& clip, float volumeScale = 1.0f);
    bool IsPlaying() const;

    float Volume() const { return volume_; }
    void SetVolume(float volume);
    bool Mute() const { return mute_; }
    void SetMute(bool mute);

private:
    // The back end's player number; only one-shot sources have one.
    int Player();

    bool loop_;
    int player_ = -1;
    std::optional<SoundClip> clip_;
    float volume_ = 1.0f;
    bool mute_ = false;
};

}  // namespace sp
