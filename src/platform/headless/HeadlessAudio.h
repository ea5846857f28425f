#pragma once

#include "platform/audio/AudioBackend.h"

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace sp {

// Plays nothing and remembers what it was asked, the latest requests only, so a long run does
// not grow. A one-shot counts as playing for its clip's length of real frame time, so code that
// looks for a free player behaves as with a sound card.
class HeadlessAudio final : public AudioBackend {
public:
    static constexpr float DEFAULT_CLIP_LENGTH = 1.0f;
    // Requests() holds at least this many of the latest requests and fewer than twice as many.
    static constexpr std::size_t REQUEST_RECORD_LIMIT = 1024;

    enum class RequestKind { PlayOnce, PlayMusic, StopMusic };
    struct Request {
        RequestKind kind;
        int player;  // -1 for the music track
        std::string clip;
        float volume;  // effective volume at the moment of the request
    };

    // The record's room is taken once, so recording never grows it.
    HeadlessAudio() { requests_.reserve(2 * REQUEST_RECORD_LIMIT); }

    int AddPlayer() override;
    void PlayOnce(int player, const SoundClip& clip, float volumeScale) override;
    bool IsPlaying(int player) const override;
    void SetPlayerVolume(int player, float volume) override;

    void PlayMusic(const SoundClip& clip) override;
    void StopMusic() override;
    bool IsMusicPlaying() const override { return musicPlaying_; }
    void SetMusicVolume(float volume) override { musicVolume_ = volume; }
    void SetMusicMuted(bool muted) override { musicMuted_ = muted; }
    float ClipLength(const SoundClip& clip) const override;

    // Sets how long a clip lasts here (there is no file decoding headless).
    void SetClipLength(const std::string& clipName, float seconds) { lengths_[clipName] = seconds; }

    const std::vector<Request>& Requests() const { return requests_; }
    int PlayerCount() const { return static_cast<int>(players_.size()); }
    float PlayerVolume(int player) const;
    const std::string& MusicClip() const { return musicClip_; }
    float MusicVolume() const { return musicVolume_; }
    bool MusicMuted() const { return musicMuted_; }
    void ClearRequests() { requests_.clear(); }

private:
    struct Player {
        float volume = 1.0f;
        double playingUntil = -1.0;
    };

    void Record(Request request);

    std::vector<Player> players_;
    std::vector<Request> requests_;
    std::map<std::string, float> lengths_;
    std::string musicClip_;
    bool musicPlaying_ = false;
    bool musicMuted_ = false;
    float musicVolume_ = 1.0f;
};

}  // namespace sp
