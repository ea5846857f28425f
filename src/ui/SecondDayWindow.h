#pragma once

#include "platform/ui/UiEvent.h"
#include "ui/BaseWindowWrapper.h"
#include "ui/ClickListeners.h"

#include <utility>
#include <vector>

namespace sp {

class Button;
class Node;

// The one-time gift for coming back on a later calendar day: gold and diamonds that fly to the top
// bar when the window closes, whichever button closed it, and are paid as they land.
class SecondDayWindow : public BaseWindowWrapper<SecondDayWindow> {
public:
    static constexpr double REWARD_GOLD = 1000;
    static constexpr double REWARD_DIAMONDS = 30;

    void InitCtrl() override;
    void OnClose() override;
    void InitMsg() override;
    void ClearMsg() override;

    // Pays the gift and marks it taken for good; a gift already taken pays nothing.
    void Reward();

private:
    Button* btnCollect = nullptr;
    Button* btnClose = nullptr;
    // Where the gold and the diamonds fly from.
    Node* tranCoin = nullptr;
    Node* tranDiamonds = nullptr;
    ClickListeners listeners;
};

}  // namespace sp
