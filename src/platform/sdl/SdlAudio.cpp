/*
 * Maps player numbers to SDL_mixer channels of the same number and keeps one music track beside
 * them. Sound files are loaded on first play and kept by path until destruction. Volumes and the
 * mute state are stored whether or not a device opened, while playback calls are made only when
 * open_ is set.
 */
#include "platform/sdl/SdlAudio.h"

#include "platform/log/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace sp {

namespace {
constexpr int RATE = 44100;

// Clamped before scaling, so 0.5 gives 64 of 128 and 1.5 gives 128.
int MixVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }
}  // namespace

SdlAudio::SdlAudio() : sdl_(SdlSystem::Audio) {
    if (sdl_.Ok() && Mix_OpenAudio(RATE, MIX_DEFAULT_FORMAT, 2, 1024) == 0) {
        open_ = true;
        // Drops the mixer's default channels, so that the channel count equals the number of
        // players from the start.
        Mix_AllocateChannels(0);
    } else {
        Log::Warning("no audio device ({}); the game goes on without sound", sdl_.Ok() ? Mix_GetError() : sdl_.Error());
    }
}

SdlAudio::~SdlAudio() {
    if (!open_) return;
    // Sounds are stopped and freed while the mixer is still open; sdl_ is destroyed after this
    // body, so SDL's audio outlasts Mix_CloseAudio.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    for (auto& [file, chunk] : chunks_)
        if (chunk) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
}

int SdlAudio::AddPlayer() {
    playerVolumes_.push_back(1.0f);
    const int count = static_cast<int>(playerVolumes_.size());
    if (open_) Mix_AllocateChannels(count);
    return count - 1;
}

Mix_Chunk* SdlAudio::Chunk(const SoundClip& clip) {
    const std::string key = clip.file.string();
    if (auto it = chunks_.find(key); it != chunks_.end()) return it->second;
    Mix_Chunk* chunk = Mix_LoadWAV(key.c_str());
    if (!chunk) Log::Error("cannot load sound {}: {}", key, Mix_GetError());
    // A failed load is stored as null too, so the file is not tried or logged again.
    chunks_[key] = chunk;
    return chunk;
}

void SdlAudio::PlayOnce(int player, const SoundClip& clip, float volumeScale) {
    if (!open_ || player < 0 || player >= static_cast<int>(playerVolumes_.size())) return;
    Mix_Chunk* chunk = Chunk(clip);
    if (!chunk) return;
    Mix_Volume(player, MixVolume(playerVolumes_[static_cast<std::size_t>(player)] * volumeScale));
    // Playing on a busy channel replaces its sound, so a player has one sound at a time.
    Mix_PlayChannel(player, chunk, 0);
}

bool SdlAudio::IsPlaying(int player) const {
    if (!open_ || player < 0 || player >= static_cast<int>(playerVolumes_.size())) return false;
    return Mix_Playing(player) != 0;
}

void SdlAudio::SetPlayerVolume(int player, float volume) {
    if (player < 0 || player >= static_cast<int>(playerVolumes_.size())) return;
    playerVolumes_[static_cast<std::size_t>(player)] = volume;
    if (open_) Mix_Volume(player, MixVolume(volume));
}

void SdlAudio::PlayMusic(const SoundClip& clip) {
    musicPlaying_ = true;
    if (!open_) return;
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    music_ = Mix_LoadMUS(clip.file.c_str());
    if (!music_) {
        Log::Error("cannot load music {}: {}", clip.file.string(), Mix_GetError());
        return;
    }
    ApplyMusicVolume();
    Mix_PlayMusic(music_, -1);
}

void SdlAudio::StopMusic() {
    musicPlaying_ = false;
    if (open_) Mix_HaltMusic();
}

void SdlAudio::SetMusicVolume(float volume) {
    musicVolume_ = volume;
    ApplyMusicVolume();
}

void SdlAudio::SetMusicMuted(bool muted) {
    musicMuted_ = muted;
    ApplyMusicVolume();
}

// Muting leaves musicVolume_ alone, so unmuting brings back the last volume set, even one set
// while muted.
void SdlAudio::ApplyMusicVolume() {
    if (open_) Mix_VolumeMusic(musicMuted_ ? 0 : MixVolume(musicVolume_));
}

float SdlAudio::ClipLength(const SoundClip& clip) const {
    // Read from the file itself, so the length is known with or without a device.
    SDL_AudioSpec wav;
    Uint8* buffer = nullptr;
    Uint32 bytes = 0;
    if (!SDL_LoadWAV(clip.file.c_str(), &wav, &buffer, &bytes)) return 0.0f;
    SDL_FreeWAV(buffer);
    // A frame is one sample for each channel: 16-bit stereo takes 4 bytes, so 176400 bytes at
    // 44100 Hz last 1 second.
    const int frameBytes = SDL_AUDIO_BITSIZE(wav.format) / 8 * wav.channels;
    if (frameBytes <= 0 || wav.freq <= 0) return 0.0f;
    return static_cast<float>(bytes) / static_cast<float>(frameBytes) / static_cast<float>(wav.freq);
}

}  // namespace sp
