#pragma once

#include "core/MessageTable.h"
#include "core/Singleton.h"
#include "platform/device/Vibration.h"

namespace sp {

class Payload;

// The player's two switches, sound and vibration, kept across restarts, and the vibrations the
// game plays.
class SettingsMgr : public Singleton<SettingsMgr> {
public:
    static constexpr const char* MUSIC_KEY = "OpenMusic";
    static constexpr const char* VIRATE_KEY = "OpenVirate";

    // Reads the switches and posts them (vibration first, then sound) so that every listener
    // starts from the stored state.
    void Init();
    void Clear();
    void InitMsg();
    void ClearMsg();

    bool OpenMusic() const { return openMusic; }
    void SetOpenMusic(bool value);
    bool OpenVibration() const { return openVibration; }
    void SetOpenVibration(bool value);

    // Asks the device for a haptic of that kind while vibration is on.
    void PlayVibrate(HapticType type) const;

    void OnMusicStateChange(const Payload& payload);
    void OnVirateStateChange(const Payload& payload);

private:
    static const MessageTable<SettingsMgr> messages;
    bool openMusic = true;
    bool openVibration = true;
};

}  // namespace sp
