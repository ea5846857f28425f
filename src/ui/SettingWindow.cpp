/*
 * Keeps two toggles in step with SettingsMgr. A player's change arrives as a toggle event, goes
 * out as a message, and Refresh then reads the manager back into both toggles. Refresh sets them
 * without notifying, so showing a value never posts it again.
 */
#include "ui/SettingWindow.h"

#include "core/Send.h"
#include "core/SettingsMgr.h"
#include "core/Util.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Toggle.h"
#include "ui/ToggleProxy.h"

namespace sp {

void SettingWindow::InitCtrl() {
    Node* root = GetNode();
    btnClose = Util::GetChildControl<Button>(root, "BtnClose");
    togVibrate = Util::GetChildControl<Toggle>(root, "Bg/TogVibration");
    togMusic = Util::GetChildControl<Toggle>(root, "Bg/TogSound");
    goCheat = root->Find("ForTest");
    // The ForTest node is hidden as soon as the window is set up, and nothing here shows it again.
    if (goCheat) goCheat->SetActive(false);
    Refresh();
}

void SettingWindow::OnPreOpen() { Refresh(); }

void SettingWindow::InitMsg() {
    if (btnClose) closeListener = btnClose->onClick.Subscribe([this] { CloseWindow(); });
    auto listen = [this](Toggle* toggle, void (SettingWindow::*handler)(bool)) {
        if (toggle)
            toggleListeners.push_back(toggle->onValueChanged.Subscribe([this, handler](bool on) { (this->*handler)(on); }));
    };
    listen(togVibrate, &SettingWindow::OnVirateChange);
    listen(togMusic, &SettingWindow::OnMusicChange);
}

// InitMsg appends to the list, so it has to be emptied here or a second registration would add to
// the old subscriptions.
void SettingWindow::ClearMsg() {
    closeListener.Reset();
    toggleListeners.clear();
}

void SettingWindow::Refresh() {
    const SettingsMgr& settings = SettingsMgr::Instance();
    Show(togVibrate, settings.OpenVibration());
    Show(togMusic, settings.OpenMusic());
}

void SettingWindow::Show(Toggle* toggle, bool on) {
    // A toggle that already shows the value is left alone, so a knob reacting to the player's own
    // press is not snapped.
    if (!toggle || toggle->IsOn() == on) return;
    toggle->SetIsOnWithoutNotify(on);
    // The knob follows only notified changes; a quiet one must place it too.
    if (auto* knob = toggle->GetNode()->GetComponent<ToggleProxy>()) knob->Snap(on);
}

void SettingWindow::OnVirateChange(bool on) {
    Send::SendMsg(SendType::VibrationStateChange, {on});
    // If the manager did not take the change, this puts the toggle back to the stored value.
    Refresh();
}

void SettingWindow::OnMusicChange(bool on) {
    Send::SendMsg(SendType::MusicStateChange, {on});
    Refresh();
}

}  // namespace sp
