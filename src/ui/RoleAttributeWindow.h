#pragma once

#include "platform/ui/UiEvent.h"
#include "ui/BaseWindowWrapper.h"

namespace sp {

class Button;
class Image;

// Shown once, after the character window first closes: what a character's level is worth, with
// the picture of the last character drawn.
class RoleAttributeWindow : public BaseWindowWrapper<RoleAttributeWindow> {
public:
    void InitCtrl() override;
    void OnPreOpen() override;
    void InitMsg() override;
    void ClearMsg() override;

private:
    Button* btnClose = nullptr;
    Image* icon = nullptr;
    UiEvent<>::Subscription closeListener;
};

}  // namespace sp
