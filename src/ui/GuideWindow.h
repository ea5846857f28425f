#pragma once

#include "core/MessageTable.h"
#include "platform/ui/UiEvent.h"
#include "ui/BaseWindowWrapper.h"

namespace sp {

class Button;
class CircleShaderProxy;
class GuideInfo;
class Node;
class Payload;
class Text;

// The tutorial overlay, above every other window; open for the whole main state. A step either
// masks the screen but its spotlighted target ("Enforce") or shows a tappable hint ("NotEnforce").
class GuideWindow : public BaseWindowWrapper<GuideWindow> {
public:
    void InitCtrl() override;
    void InitMsg() override;
    void ClearMsg() override;

    // Closes every window a step may be hidden behind.
    void CloseAllWindow();

    void OnStartShowGuide(const Payload& payload);
    void OnCompleteGuide(const Payload& payload);

    CircleShaderProxy* Spotlight() const { return circleShaderProxy; }

private:
    static const MessageTable<GuideWindow> messages;
    void OnBtnNotEnforceClick();

    Node* goNotEnforce = nullptr;
    Node* goEnforce = nullptr;
    Text* txtEnforceTip = nullptr;
    Text* txtNotEnforceTip = nullptr;
    Button* btnNotEnforce = nullptr;
    CircleShaderProxy* circleShaderProxy = nullptr;
    GuideInfo* currentGuideInfo = nullptr;
    UiEvent<>::Subscription notEnforceListener;
};

}  // namespace sp
