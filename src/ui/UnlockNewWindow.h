#pragma once

#include "economy/UpgradeType.h"
#include "platform/ui/UiEvent.h"
#include "ui/BaseWindowWrapper.h"

namespace sp {

class Button;
class Image;
class Text;

// Announces a new slide or a bigger lift in the current park; closing it sets off the park's
// unlock celebration.
class UnlockNewWindow : public BaseWindowWrapper<UnlockNewWindow> {
public:
    void InitCtrl() override;
    void InitMsg() override;
    void ClearMsg() override;
    void OnPreClose() override;

    // Fills the notice for the announced slide level or lift capacity and opens the window.
    void SetData(UpgradeType type, int level);
    UpgradeType Type() const { return type; }

private:
    Text* txtContent = nullptr;
    Button* btnYes = nullptr;
    Image* imgBg = nullptr;
    UpgradeType type = UpgradeType::Slide;
    UiEvent<>::Subscription yesListener;
};

}  // namespace sp
