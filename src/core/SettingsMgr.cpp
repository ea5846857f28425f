/*
 * Loads the two switches from the local save, announces them on the bus and follows every later
 * announcement. The first payload value of a message is the new state, and its handler updates
 * both the field and the stored key.
 */
#include "core/SettingsMgr.h"

#include "core/LocalSave.h"
#include "core/Send.h"
#include "platform/device/Device.h"

namespace sp {

void SettingsMgr::Init() {
    // The frame rate needs no cap here: the frame loop already steps at 30 frames per second.
    Device::SetNeverSleep(true);
    openMusic = LocalSave::GetBool(MUSIC_KEY, true);
    openVibration = LocalSave::GetBool(VIRATE_KEY, true);
    // Must come before the posts: this object's own handlers receive them too and write the loaded
    // values back to the save, defaults included.
    InitMsg();
    Send::SendMsg(SendType::VibrationStateChange, {openVibration});
    Send::SendMsg(SendType::MusicStateChange, {openMusic});
}

void SettingsMgr::Clear() { ClearMsg(); }

const MessageTable<SettingsMgr> SettingsMgr::messages{
    {SendType::VibrationStateChange, &SettingsMgr::OnVirateStateChange},
    {SendType::MusicStateChange, &SettingsMgr::OnMusicStateChange},
};

void SettingsMgr::InitMsg() { messages.RegisterAll(this); }

void SettingsMgr::ClearMsg() { messages.UnregisterAll(this); }

void SettingsMgr::SetOpenMusic(bool value) {
    openMusic = value;
    LocalSave::SetBool(MUSIC_KEY, value);
}

void SettingsMgr::SetOpenVibration(bool value) {
    openVibration = value;
    LocalSave::SetBool(VIRATE_KEY, value);
}

void SettingsMgr::PlayVibrate(HapticType type) const {
    // A request made while vibration is off is dropped, not kept for later.
    if (!openVibration) return;
    VibrationDevice::Get().Vibrate(type);
}

void SettingsMgr::OnMusicStateChange(const Payload& payload) { SetOpenMusic(payload.Get<bool>(0)); }

void SettingsMgr::OnVirateStateChange(const Payload& payload) { SetOpenVibration(payload.Get<bool>(0)); }

}  // namespace sp
