/*
 * Simulates playback with bookkeeping: each one-shot stores an end time on its player, and
 * IsPlaying compares that with the unscaled clock. Play and stop requests also go through Record
 * into one list, in call order. Players are addressed by index, and calls with an index out of
 * range are ignored or answer false or zero.
 */
#include "platform/headless/HeadlessAudio.h"

#include "platform/loop/Time.h"

namespace sp {

int HeadlessAudio::AddPlayer() {
    // Players are never removed, so an index stays valid for the object's life.
    players_.emplace_back();
    return static_cast<int>(players_.size()) - 1;
}

void HeadlessAudio::PlayOnce(int player, const SoundClip& clip, float volumeScale) {
    if (player < 0 || player >= PlayerCount()) return;
    Player& p = players_[static_cast<std::size_t>(player)];
    // A new one-shot replaces the old end time. A 2 second clip started at 10 plays until 12, and
    // at exactly 12 the player is free.
    p.playingUntil = Time::UnscaledTime() + ClipLength(clip);
    Record({RequestKind::PlayOnce, player, clip.name, p.volume * volumeScale});
}

bool HeadlessAudio::IsPlaying(int player) const {
    if (player < 0 || player >= PlayerCount()) return false;
    return Time::UnscaledTime() < players_[static_cast<std::size_t>(player)].playingUntil;
}

void HeadlessAudio::SetPlayerVolume(int player, float volume) {
    if (player < 0 || player >= PlayerCount()) return;
    players_[static_cast<std::size_t>(player)].volume = volume;
}

float HeadlessAudio::PlayerVolume(int player) const {
    if (player < 0 || player >= PlayerCount()) return 0.0f;
    return players_[static_cast<std::size_t>(player)].volume;
}

void HeadlessAudio::PlayMusic(const SoundClip& clip) {
    musicClip_ = clip.name;
    musicPlaying_ = true;
    Record({RequestKind::PlayMusic, -1, clip.name, musicMuted_ ? 0.0f : musicVolume_});
}

void HeadlessAudio::StopMusic() {
    musicPlaying_ = false;
    // The clip name is kept after the stop, so MusicClip still tells what played last.
    Record({RequestKind::StopMusic, -1, musicClip_, 0.0f});
}

void HeadlessAudio::Record(Request request) {
    // Dropping the older half at once keeps the record in order and costs little per request.
    if (requests_.size() >= 2 * REQUEST_RECORD_LIMIT) {
        // At 2048 entries the oldest 1024 go, leaving 1025 after the push.
        requests_.erase(requests_.begin(), requests_.begin() + static_cast<std::ptrdiff_t>(REQUEST_RECORD_LIMIT));
    }
    requests_.push_back(std::move(request));
}

float HeadlessAudio::ClipLength(const SoundClip& clip) const {
    auto it = lengths_.find(clip.name);
    return it != lengths_.end() ? it->second : DEFAULT_CLIP_LENGTH;
}

}  // namespace sp
