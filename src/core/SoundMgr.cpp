/*
 * Plays music on one source and effects on a pool of sources, with clips cached by name. The sound
 * switch acts on them differently: it mutes the music source, but keeps new effects from starting
 * at all. Init builds the nodes that playback needs.
 */
#include "core/SoundMgr.h"

#include "core/LocalAssetMgr.h"
#include "core/SettingsMgr.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioSource.h"

namespace sp {

void SoundMgr::Init() {
    // The nodes are built once; an Init after Clear finds them in place and only registers the
    // handler again.
    if (!bgSource) {
        bgSource = GetNode()->AddChild(MUSIC_NODE)->AddComponent<AudioSource>(true);
        soundGo = GetNode()->AddChild(SOUND_NODE);
        soundSource = soundGo->AddComponent<AudioSource>();
        sourcesList.push_back(soundSource);
    }
    InitMsg();
}

void SoundMgr::Clear() { ClearMsg(); }

const MessageTable<SoundMgr> SoundMgr::messages{
    {SendType::MusicStateChange, &SoundMgr::OnMusicStateChange},
};

void SoundMgr::InitMsg() { messages.RegisterAll(this); }

void SoundMgr::ClearMsg() { messages.UnregisterAll(this); }

void SoundMgr::OnMusicStateChange(const Payload& payload) {
    if (bgSource) bgSource->SetMute(!payload.Get<bool>(0));
}

void SoundMgr::PlayAudio(const std::string& audioName) {
    // Checked first, so no clip is loaded for an effect that will not be heard.
    if (!SettingsMgr::Instance().OpenMusic()) return;
    const std::optional<SoundClip>& clip = GetClip(audioName);
    if (!clip) return;
    if (AudioSource* source = GetAudioSource()) source->PlayOneShot(*clip, 1.0f);
}

// Reuses the first idle source and adds one only when all are busy: three overlapping effects
// leave three sources in the pool. Before Init there is no node to add to, so the result is null.
AudioSource* SoundMgr::GetAudioSource() {
    for (AudioSource* source : sourcesList)
        if (!source->IsPlaying()) return source;
    if (!soundGo) return nullptr;
    AudioSource* source = soundGo->AddComponent<AudioSource>();
    sourcesList.push_back(source);
    return source;
}

const std::optional<SoundClip>& SoundMgr::GetClip(const std::string& clipName) {
    auto it = clips.find(clipName);
    // A load that gives no clip is cached as well, so a missing name is not loaded again on each
    // play.
    if (it == clips.end()) it = clips.emplace(clipName, LocalAssetMgr::Instance().Load_Music(clipName)).first;
    return it->second;
}

void SoundMgr::PlayBgMusic(const std::string& name) {
    const std::optional<SoundClip>& clip = GetClip(name);
    if (!clip || !bgSource) return;
    bgSource->SetClip(clip);
    bgSource->Play();
}

float SoundMgr::GetMusicLength() const {
    if (!bgSource || !bgSource->Clip()) return 0.0f;
    return AudioBackend::Get().ClipLength(*bgSource->Clip());
}

void SoundMgr::SetMusicVol(float vol, bool close) {
    if (bgSource) bgSource->SetVolume(close ? 0.0f : vol);
}

void SoundMgr::SetSoundVo(float vol, bool close) {
    if (soundSource) soundSource->SetVolume(close ? 0.0f : vol);
}

}  // namespace sp
