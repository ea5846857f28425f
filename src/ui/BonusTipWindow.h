#pragma once

#include "platform/math/Vec2.h"
#include "platform/ui/UiEvent.h"
#include "ui/BaseWindowWrapper.h"
#include "ui/BonusType.h"
#include "ui/ClickListeners.h"

#include <utility>
#include <vector>

namespace sp {

class Button;
class Image;
class Node;
class RectTransform;
class Text;

// Explains a short boost of the boost bar (double money, speed or experience for a minute) and
// starts the rewarded video that grants it; the first double money, during the tutorial, is free.
class BonusTipWindow : public BaseWindowWrapper<BonusTipWindow> {
public:
    // Stores the boost and opens the window.
    void SetData(BonusType bonusType);

    void InitCtrl() override;
    void OnPreOpen() override;
    void OnOpen() override;
    void InitMsg() override;
    void ClearMsg() override;

    void OnbtnCollectClick();
    void SuccessAdEarn();
    void SuccessAdSpeed();
    void SuccessAdExp();

    BonusType GetBonusType() const { return type; }

private:
    BonusType type = BonusType::Money;
    Vec2 pos;

    Button* btnClose = nullptr;
    Button* btnCollect = nullptr;
    Image* imgBtn = nullptr;
    Node* txtFree = nullptr;
    Text* txtTitle = nullptr;
    Text* txtContent = nullptr;
    RectTransform* rtContent = nullptr;
    Image* imgIcon = nullptr;
    Node* goCoin = nullptr;
    ClickListeners listeners;
};

}  // namespace sp
