#pragma once

#include "core/MessageTable.h"
#include "core/SingletonComponent.h"
#include "platform/assets/SoundClip.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace sp {

class AudioSource;
class Payload;

// Plays sound effects, several at once on free players, and owns the looping music player.
// Lives on the start-up node.
class SoundMgr : public SingletonComponent<SoundMgr> {
public:
    static constexpr const char* MUSIC_NODE = "musicBg";
    static constexpr const char* SOUND_NODE = "soundGo";
    // Played by every purchase.
    static constexpr const char* UPGRADE_SOUND = "GradeUp";

    // Creates the two player nodes and listens for the sound switch.
    void Init();
    void Clear();
    void InitMsg();
    void ClearMsg();

    void OnMusicStateChange(const Payload& payload);

    // Plays a clip once on a free player at full volume; nothing while sound is switched off or
    // when the clip is missing.
    void PlayAudio(const std::string& audioName);
    // The first player that is not playing; a new one on "soundGo" when all are busy.
    AudioSource* GetAudioSource();
    // Loaded on first request and kept, a missing clip as well.
    const std::optional<SoundClip>& GetClip(const std::string& clipName);
    // Starts the clip as looping music; a missing clip changes nothing.
    void PlayBgMusic(const std::string& name);
    float GetMusicLength() const;
    void SetMusicVol(float vol, bool close);
    void SetSoundVo(float vol, bool close);

    AudioSource* BgSource() const { return bgSource; }
    const std::vector<AudioSource*>& Sources() const { return sourcesList; }

private:
    static const MessageTable<SoundMgr> messages;
    AudioSource* bgSource = nullptr;
    AudioSource* soundSource = nullptr;
    Node* soundGo = nullptr;
    std::vector<AudioSource*> sourcesList;
    std::map<std::string, std::optional<SoundClip>> clips;
};

}  // namespace sp
