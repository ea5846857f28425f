#pragma once

#include "platform/ui/UiEvent.h"
#include "ui/BaseWindowWrapper.h"

#include <utility>
#include <vector>

namespace sp {

class Button;
class Node;
class Toggle;

// The two switches of the game, vibration and sound. The window only mirrors SettingsMgr: a
// change is posted on the bus and the toggles then show what the manager holds.
class SettingWindow : public BaseWindowWrapper<SettingWindow> {
public:
    void InitCtrl() override;
    void OnPreOpen() override;
    void InitMsg() override;
    void ClearMsg() override;

    // Shows the stored switches without posting anything.
    void Refresh();

    void OnVirateChange(bool on);
    void OnMusicChange(bool on);

private:
    static void Show(Toggle* toggle, bool on);

    Button* btnClose = nullptr;
    Toggle* togVibrate = nullptr;
    Toggle* togMusic = nullptr;
    Node* goCheat = nullptr;

    UiEvent<>::Subscription closeListener;
    std::vector<UiEvent<bool>::Subscription> toggleListeners;
};

}  // namespace sp
