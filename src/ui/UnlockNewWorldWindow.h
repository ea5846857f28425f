#pragma once

#include "platform/ui/UiEvent.h"
#include "ui/BaseWindowWrapper.h"

namespace sp {

class Button;
class Text;

// Either says a new world can be bought (unlocked mode) or, after the first look at the map,
// how far the player is toward the second world, with a small gold gift.
class UnlockNewWorldWindow : public BaseWindowWrapper<UnlockNewWorldWindow> {
public:
    // The progress notice's gift.
    static constexpr double PROGRESS_GOLD = 500;
    // Percent of the way to the second world per player level (25 levels make 100 %).
    static constexpr int PERCENT_PER_LEVEL = 4;

    void InitCtrl() override;
    void InitMsg() override;
    void ClearMsg() override;
    void OnClose() override;

    void SetData(bool unlocked);
    bool IsUnlocked() const { return isUnlocked; }

private:
    Button* btnClose = nullptr;
    Text* txtContent = nullptr;
    bool isUnlocked = false;
    UiEvent<>::Subscription closeListener;
};

}  // namespace sp
